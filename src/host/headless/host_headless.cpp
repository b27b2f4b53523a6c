// The headless host: game time alone, keys from a script, PNG shots, the speaker into a WAV file.
#include "host/headless/host_headless.h"

#include "host/png_capture.h"
#include "host/wav_writer.h"
#include "machine/run_end.h"

namespace {
// Adapts the Host calls to a scripted session and a WAV writer: pacing and key events go to the
// session, speaker changes to the writer, each stamped with the caller's game time. Finish ends
// the session, then closes the WAV at that same time.
class HeadlessHost final : public Host {
 public:
  // Only options.session is moved from, so volume and wavPath are still intact in the body.
  explicit HeadlessHost(HeadlessOptions options)
      : session_(std::move(options.session), SessionHooks{ShootVisiblePage, {}, nullptr, {}}) {
    wav_.SetVolume(options.volume);
    if (!options.wavPath.empty() && !wav_.Open(options.wavPath)) throw OutputError(wav_.OpenError());
  }

  bool OpenDisplay(int) override { return true; }
  void CloseDisplay() override {}
  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override { session_.Pace(nowMs, untilMs); }
  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override { session_.TakeEvents(nowMs, out); }
  void SetSpeaker(std::uint32_t nowMs, double hz) override { wav_.Change(nowMs, hz); }
  // A signal counts even while the script still has events.
  bool QuitRequested() override { return session_.QuitRequested() || QuitSignalled(); }

  void Finish(std::uint32_t nowMs) override {
    session_.Finish(nowMs);
    wav_.Close(nowMs);
  }

 private:
  SessionCore session_;
  WavWriter wav_;
};
}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options) {
  return std::make_unique<HeadlessHost>(std::move(options));
}
