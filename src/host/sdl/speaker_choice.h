// The window's speaker, chosen when it opens: the client of the PulseAudio protocol (a PulseAudio
// server, or PipeWire's) where the build has it and a server answers, else SDL's audio device (another
// system, no server, or SDL_AUDIODRIVER naming another of SDL's drivers); RIMBLAZE_SPEAKER=sdl or
// pulse picks one.
#pragma once
#include "host/sdl/host_sdl_audio.h"
#include "host/speaker.h"
#ifdef RIMBLAZE_PULSE
#include "host/pulse/pulse_speaker.h"
#endif

class ChosenSpeaker final : public Speaker {
 public:
  // Opens the speaker the system and the environment call for; false when none opens.
  bool Open() override;
  void Close() override;
  void Set(std::uint32_t ms, double hz, std::int64_t dueNs) override {
    if (active_ != nullptr) active_->Set(ms, hz, dueNs);
  }
  void SetNow(double hz) override {
    if (active_ != nullptr) active_->SetNow(hz);
  }
  // The loudness, kept for a speaker opened later.
  void SetVolume(int percent) override;
  ~ChosenSpeaker() override { Close(); }

 private:
  Speaker* active_ = nullptr;
  int volume_ = 100;
  SdlSpeaker sdl_;
#ifdef RIMBLAZE_PULSE
  PulseSpeaker pulse_;
#endif
};
