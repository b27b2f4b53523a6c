// The headless host of an online game: the script's keys through the lockstep, the merged keys through
// the key feed, the record of both sides' keys.
#include "host/net/online_headless.h"

#include <cstdio>

#include "host/net/online_window.h"
#include "host/png_capture.h"
#include "host/wav_writer.h"
#include "machine/output_file.h"
#include "machine/run_end.h"
#include "script/key_feed.h"
#include "script/recorder.h"
#include "script/script_reader.h"

namespace net {
namespace {

// Turns each step's script lines into local keys, trades them through step_ for the merged keys of
// both sides, and hands those to the recorder and the feed alike, so the record and the game see
// one order.
class OnlineHeadlessHost final : public Host {
 public:
  OnlineHeadlessHost(std::unique_ptr<OnlineSession> session, const OnlineHeadlessOptions& options)
      : script_(ParseScript(options.scriptText, options.scriptName)),
        feed_({}, false),
        step_(std::move(session), OnlineStepHooks{}),
        figuresPath_(options.figuresPath) {
    wav_.SetVolume(options.volume);
    if (!options.wavPath.empty() && !wav_.Open(options.wavPath)) throw OutputError(wav_.OpenError());
    if (!options.recordPath.empty()) {
      if (!record_.Open(options.recordPath, "record")) throw OutputError(record_.OpenError());
      // Start comes before the online line, because OnlineRecordNames looks for the names on the
      // record's second line.
      recorder_.Start(step_.Agreed().seed, true);
      record_.Write(OnlineRecordLine(step_.Agreed()));
    }
    if (options.dropPeerKey) step_.DropPeerKey(*options.dropPeerKey);
  }

  bool OpenDisplay(int) override { return true; }
  void CloseDisplay() override {}
  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override { step_.Advance(nowMs, untilMs); }

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    // The script's keys are the local player's hands: they arrive at their time (the next step on or
    // after it); its shots are taken then too; a quit line is the player leaving.
    std::vector<ScriptEvent> local, merged;
    // With steps at 100 and 150 ms, an event stamped 120 is taken at 150. next_ only moves
    // forward, so no event is taken twice.
    for (; next_ < script_.size() && script_[next_].ms <= nowMs; ++next_) {
      const ScriptEvent& e = script_[next_];
      if (e.kind == ScriptEvent::Kind::Shot)
        shots_.push_back(e.file);
      else if (e.kind == ScriptEvent::Kind::Quit)
        quit_ = true;
      else if (ScriptEvent own = e; AsOwnPlayersKey(step_.Agreed().side, own))
        local.push_back(own);
    }
    // Leaving before Step means keys gathered alongside the quit are neither sent nor recorded.
    if (quit_) {
      recorder_.Quit(nowMs);
      return;
    }
    step_.Step(nowMs, local, merged);
    if (step_.FriendGone()) {
      quit_ = true;
      recorder_.Quit(nowMs);
      return;
    }
    for (const ScriptEvent& e : merged) {
      recorder_.Add(e);
      feed_.AddLive(e);
    }
    recorder_.Step(nowMs);
    // Shots are written before the feed hands over this step's keys, so the picture doesn't show
    // their effect. A failed write is reported and the game goes on.
    for (const std::string& file : shots_)
      if (!WriteVisiblePng(file)) std::fprintf(stderr, "cannot write %s\n", file.c_str());
    shots_.clear();
    feed_.Take(
        nowMs, out, [](const std::string&) {}, [] {});
  }

  void SetSpeaker(std::uint32_t nowMs, double hz) override { wav_.Change(nowMs, hz); }
  bool QuitRequested() override { return quit_ || QuitSignalled(); }

  // Runs its body once. The recorder ends before record_ closes, since its lines are written
  // through that file.
  void Finish(std::uint32_t nowMs) override {
    if (finished_) return;
    finished_ = true;
    step_.Leave(nowMs);
    recorder_.End(nowMs);
    record_.Close();
    wav_.Close(nowMs);
    WriteFigures();
  }

 private:
  void WriteFigures() { WriteFiguresTo(figuresPath_, step_.Figures()); }

  std::vector<ScriptEvent> script_;
  std::size_t next_ = 0;
  std::vector<std::string> shots_;
  KeyFeed feed_;
  OnlineStep step_;
  std::string figuresPath_;
  bool quit_ = false, finished_ = false;
  WavWriter wav_;
  OutputFile record_;
  // The callback holds this and uses record_, so record_ must stay declared above it: built
  // earlier, destroyed later.
  Recorder recorder_{[this](const std::string& line) { record_.Write(line); }};
};

}  // namespace

std::unique_ptr<Host> MakeOnlineHeadlessHost(std::unique_ptr<OnlineSession> session,
                                             const OnlineHeadlessOptions& options) {
  return std::make_unique<OnlineHeadlessHost>(std::move(session), options);
}

}  // namespace net
