// The headless host: game time alone, keys from a script, PNG shots, the speaker into a WAV file.
#include "platform/host_headless.h"

#include <cstdio>

#include "platform/graph.h"
#include "platform/headless_script.h"
#include "platform/typematic.h"
#include "platform/us_layout.h"
#include "platform/wav_writer.h"

namespace {
// Replays a parsed script against the game clock. Each TakeEvents call merges the script events
// due by then with the typematic repeats of held keys and appends the resulting key events, while
// shots and quits act at once. SetSpeaker gathers speaker changes that Finish later writes as a
// WAV file. The clock reaches the host only through the nowMs arguments.
class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(const HeadlessOptions& options)
      : events_(ParseScript(options.scriptText, options.scriptName)),
        wavPath_(options.wavPath),
        quitWhenScriptEnds_(options.quitWhenScriptEnds) {}

  bool OpenDisplay(int) override { return true; }
  void CloseDisplay() override {}
  void Present() override {}
  void Advance(std::uint32_t, std::uint32_t) override {}

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    for (;;) {
      const bool scriptDue = next_ < events_.size() && events_[next_].ms <= nowMs;
      const auto repeatAt = typematic_.NextDue();
      const bool repeatDue = repeatAt && *repeatAt <= nowMs;
      // At equal times the script's event comes first: a release stops the repeat due with it.
      if (scriptDue && (!repeatDue || events_[next_].ms <= *repeatAt)) {
        // The quit event does not end this loop, so other events due in the same call are still
        // played.
        Play(events_[next_++], out);
      } else if (repeatDue) {
        const RepeatKey key = typematic_.TakeRepeat();
        // Repeats go through Make rather than Play, so they don't register as new presses with
        // typematic_.
        Make(key.code, key.extended, out);
      } else {
        break;
      }
    }
    // An empty script has next_ equal to size at 0 from the start and would quit on the first call
    // without the empty test.
    if (quitWhenScriptEnds_ && !events_.empty() && next_ == events_.size()) quit_ = true;
  }

  void SetSpeaker(std::uint32_t nowMs, double hz) override {
    if (!wavPath_.empty()) changes_.push_back(SpeakerChange{nowMs, hz});
  }

  bool QuitRequested() override { return quit_; }

  void Finish(std::uint32_t nowMs) override {
    if (wavPath_.empty() || finished_) return;
    // Set before writing, so a failed write is reported once and not tried again by a later
    // Finish.
    finished_ = true;
    if (!WriteSpeakerWav(wavPath_, changes_, nowMs)) std::fprintf(stderr, "cannot write %s\n", wavPath_.c_str());
  }

 private:
  void Make(std::uint8_t code, bool extended, std::vector<HostEvent>& out) {
    out.push_back(HostEvent{HostEvent::Kind::Make, code, extended, 0});
    // A printable key types its US-layout character, shifted while a Shift key is held.
    const char ch = extended ? (code == 0x35 ? '/' : '\0') : UsLayoutChar(code, leftShift_ || rightShift_);
    if (ch != 0) out.push_back(HostEvent{HostEvent::Kind::Char, 0, false, static_cast<std::uint8_t>(ch)});
  }

  void Play(const ScriptEvent& event, std::vector<HostEvent>& out) {
    switch (event.kind) {
      case ScriptEvent::Kind::Press:
        // The flag changes before Make runs. Each Shift has its own, so releasing one while the
        // other is held keeps characters shifted.
        if (!event.extended && event.code == 0x2A) leftShift_ = true;
        if (!event.extended && event.code == 0x36) rightShift_ = true;
        Make(event.code, event.extended, out);
        // Timed from the script's stamp, not from nowMs: a press stamped 1000 but taken at 1040
        // still counts its repeats from 1000.
        typematic_.Press(event.code, event.extended, event.ms);
        break;
      case ScriptEvent::Kind::Release:
        if (!event.extended && event.code == 0x2A) leftShift_ = false;
        if (!event.extended && event.code == 0x36) rightShift_ = false;
        out.push_back(HostEvent{HostEvent::Kind::Break, event.code, event.extended, 0});
        typematic_.Release(event.code, event.extended);
        break;
      case ScriptEvent::Kind::Shot:
        // The page is captured during TakeEvents, as it stands at that moment; a failure is only
        // reported and the script goes on.
        if (!WriteVisiblePng(event.file)) std::fprintf(stderr, "cannot write %s\n", event.file.c_str());
        break;
      case ScriptEvent::Kind::Quit:
        quit_ = true;
        break;
    }
  }

  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  Typematic typematic_;
  bool leftShift_ = false;
  bool rightShift_ = false;
  bool quit_ = false;
  std::string wavPath_;
  bool quitWhenScriptEnds_;
  bool finished_ = false;
  std::vector<SpeakerChange> changes_;
};
}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options) {
  return std::make_unique<HeadlessHost>(options);
}
