// The speaker through the sound card: the timed square wave rendered in the audio callback, in
// small blocks at 48 kHz, every change at the sample its game time falls on, one fixed latency after
// its time on the wall. A keeper thread takes the device at a tone and lets it go after a second in
// which nothing sounded (the audio thread ends; the keeper sleeps): an open stream costs the game about
// two percent of a core in the sound server's client, even playing silence or paused. A fresh stream
// starts its clock from the lead of the last few, so a tone finds it as it found the last one. The game
// never waits on the sound system. The callback takes no lock and allocates nothing.
#pragma once
#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

#include "host/speaker.h"
#include "host/timed_wave.h"

class SdlSpeaker final : public Speaker {
 public:
  // Opens the sound device; false (and one line on stderr) when there is none: the game runs silent.
  bool Open() override;
  void Close() override;
  // The frequency to sound from game time ms on (0 for silence); dueNs is when ms is due on the
  // monotonic clock (the pacer's deadline), which places the first change after a silence.
  void Set(std::uint32_t ms, double hz, std::int64_t dueNs) override;
  // The frequency to sound from now on, with no game time (the window lost the keyboard, the end).
  void SetNow(double hz) override;
  // The loudness, 0 to 100.
  void SetVolume(int percent) override { wave_.SetVolume(percent); }
  ~SdlSpeaker() override { Close(); }

 private:
  // Let go after this long with nothing sounding: the quiet between two tones of one play keeps it, a
  // pause in play lets it go. Held longer it costs more than the whole game (a PulseAudio stream of small
  // blocks wakes the client at every quarter of its buffer, 800 times a second, whether it plays or not).
  // RIMBLAZE_SPEAKER_LET_GO_MS sets another (the bench that holds it through a match).
  static constexpr std::int64_t LetGoAfterNs = 1'000'000'000;
  static constexpr std::int64_t NeverSoundedLetGoNs = 1'000'000'000;
  // 2.7 ms: a change is heard about two blocks and the server's buffer late. A power of two, as
  // PipeWire's cycles are: a block of another size is taken a cycle early or late now and then.
  static constexpr int AskedBlock = 128;
  static constexpr const char* ServerBufferMs = "5";  // two blocks
  bool OpenDevice();
  // Closes the device; what: the probe's word for it ("close" after a silence, "end" as the game ends).
  void CloseDevice(const char* what = "close");
  void Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce);
  // The keeper thread: opens the device when a tone is wanted, closes it after a real silence.
  void Keep();
  static void Callback(void* self, Uint8* stream, int bytes);
  // With RIMBLAZE_SPEAKER_LOG=FILE, one line for every change asked for and every opening and closing,
  // with the monotonic clock, for the bench that hears the speaker through a sound server.
  void Probe(const char* what, std::uint32_t ms, double hz, std::int64_t dueNs);

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;       // opened and closed by the keeper once it runs
  TimedWave wave_{48000, AskedBlock};  // SpeakerRate, in the blocks the device gives
  std::thread keeper_;
  std::mutex mutex_;  // guards stop_ and wanted_
  std::condition_variable wake_;
  bool stop_ = false;
  bool wanted_ = false;  // a tone was asked for since the device was let go
  std::int64_t letGoAfterNs_ = LetGoAfterNs;
  std::atomic<bool> open_{false};  // the device is open (for the probe)
  bool raised_ = false;            // the audio thread of this opening runs at the highest priority
  std::FILE* probe_ = nullptr;
  std::mutex probeMutex_;  // the game and the keeper write the probe's lines
  // With the probe on, every callback's time and samples, for the keeper to write (written by the audio
  // thread alone, read by the keeper alone: no lock).
  struct Tick {
    std::int64_t ns = 0;
    int samples = 0;
  };
  static constexpr std::uint64_t TickCapacity = 2048;
  std::array<Tick, TickCapacity> ticks_{};
  std::atomic<std::uint64_t> ticksPosted_{0}, ticksTaken_{0};
  // Writes the callbacks' times gathered since the last time into the probe (the keeper).
  void ProbeTicks();
};
