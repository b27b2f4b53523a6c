// The headless host: game time alone, keys from a script, PNG shots, the speaker into a WAV file.
#include "host/headless/host_headless.h"

#include <cstdio>

#include "host/png_capture.h"
#include "host/wav_writer.h"
#include "machine/graph.h"
#include "script/key_feed.h"
#include "script/script_reader.h"

namespace {
// Runs the machine on the caller's clock alone: nothing here sleeps or draws, and every timed call
// works from the nowMs it is given. Key events pass from the script through feed_ into the
// caller's vector, while speaker changes go to wav_. The feed and the script's end can both set
// quit_, which is never cleared, so once quitting is asked for it stays asked for.
class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(const HeadlessOptions& options)
      : feed_(ParseScript(options.scriptText, options.scriptName), !options.scriptName.empty()),
        quitWhenScriptEnds_(options.quitWhenScriptEnds) {
    wav_.SetVolume(options.volume);
    // An empty path leaves wav_ unopened. A failed open throws out of the constructor, so
    // MakeHeadlessHost never hands back a half-made host.
    if (!options.wavPath.empty() && !wav_.Open(options.wavPath)) throw OutputError(wav_.OpenError());
  }

  bool OpenDisplay(int) override { return true; }
  void CloseDisplay() override {}
  void Present() override {}
  void Advance(std::uint32_t, std::uint32_t) override {}

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    feed_.Take(
        nowMs, out,
        [](const std::string& file) {
          if (!WriteVisiblePng(file)) std::fprintf(stderr, "cannot write %s\n", file.c_str());
        },
        [this] { quit_ = true; });
    // A script that runs out closes the game at its last event.
    if (quitWhenScriptEnds_ && feed_.ScriptDone()) quit_ = true;
  }

  void SetSpeaker(std::uint32_t nowMs, double hz) override { wav_.Change(nowMs, hz); }

  // quit_ covers the script, QuitSignalled a process signal; either is enough.
  bool QuitRequested() override { return quit_ || QuitSignalled(); }

  void Finish(std::uint32_t nowMs) override { wav_.Close(nowMs); }

 private:
  KeyFeed feed_;
  bool quit_ = false;
  bool quitWhenScriptEnds_;
  WavWriter wav_;
};
}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options) {
  return std::make_unique<HeadlessHost>(options);
}
