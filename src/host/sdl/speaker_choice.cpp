// Which speaker the window plays through.
#include "host/sdl/speaker_choice.h"

#include <cstdlib>
#include <string>

#ifdef RIMBLAZE_PULSE
namespace {
// What the environment asks for: "sdl", "pulse", or empty for the usual choice.
std::string Asked() {
  if (const char* v = std::getenv("RIMBLAZE_SPEAKER"); v != nullptr && *v != '\0') return v;
  // A player who named another of SDL's drivers (the disk, the dummy, ALSA, PipeWire's) gets it.
  if (const char* d = std::getenv("SDL_AUDIODRIVER"); d != nullptr && *d != '\0') {
    const std::string driver = d;
    if (driver != "pulseaudio" && driver != "pulse") return "sdl";
  }
  return {};
}
}  // namespace
#endif

bool ChosenSpeaker::Open() {
  Close();
#ifdef RIMBLAZE_PULSE
  if (Asked() != "sdl" && pulse_.Open()) active_ = &pulse_;
#endif
  if (active_ == nullptr && sdl_.Open()) active_ = &sdl_;
  if (active_ != nullptr) active_->SetVolume(volume_);
  return active_ != nullptr;
}

void ChosenSpeaker::Close() {
  if (active_ != nullptr) active_->Close();
  active_ = nullptr;
}

void ChosenSpeaker::SetVolume(int percent) {
  volume_ = percent;
  if (active_ != nullptr) active_->SetVolume(percent);
}
