// The running session the hosts share: keys in, the record out, the pause and the overlay, the end.
#include "host/session_core.h"

#include "machine/run_end.h"

// A script played as the player's hands under a layer (an online game headless): its keys handed over
// as they fall due, as a player's would arrive; a shot taken then; a quit line is the player leaving.
class SessionCore::ScriptHands final : public KeySource {
 public:
  ScriptHands(std::vector<ScriptEvent> script, SessionCore& core) : script_(std::move(script)), core_(core) {}
  bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) override {
    for (; next_ < script_.size() && script_[next_].ms <= nowMs; ++next_) {
      const ScriptEvent& e = script_[next_];
      if (e.kind == ScriptEvent::Kind::Shot) {
        if (core_.hooks_.shot) core_.hooks_.shot(e.file);
      } else if (e.kind == ScriptEvent::Kind::Quit) {
        core_.quitPending_ = true;
      } else {
        out.push_back(e);
      }
    }
    return true;
  }

 private:
  std::vector<ScriptEvent> script_;
  std::size_t next_ = 0;
  SessionCore& core_;
};

namespace {
// Under a layer a headless session's script is its player's hands, not the feed's.
bool ScriptIsHands(const SessionSetup& setup, const SessionHooks& hooks) {
  return setup.layer != nullptr && hooks.liveKeys == nullptr;
}
}  // namespace

SessionCore::SessionCore(SessionSetup setup, SessionHooks hooks)
    : setup_(std::move(setup)),
      hooks_(std::move(hooks)),
      feed_(ScriptIsHands(setup_, hooks_) ? std::vector<ScriptEvent>{} : setup_.script,
            setup_.scripted && !ScriptIsHands(setup_, hooks_)),
      recorder_([this](const std::string& line) {
        if (recordFile_.IsOpen()) {
          recordFile_.Write(line);
        } else if (hooks_.recordLines) {
          hooks_.recordLines(line);
        }
      }) {
  source_ = hooks_.liveKeys;
  if (setup_.layer) {
    if (ScriptIsHands(setup_, hooks_)) {
      hands_ = std::make_unique<ScriptHands>(setup_.script, *this);
      setup_.quitWhenScriptEnds = false;  // the hands rest; the game goes on with the other side's
    }
    source_ = setup_.layer.get();
  }
  if (!setup_.recorded) return;
  if (!setup_.recordPath.empty() && !recordFile_.Open(setup_.recordPath, "record"))
    throw OutputError(recordFile_.OpenError());
  recorder_.Start(setup_.recordSeed, setup_.twoPlayers);
  // A scripted session's record holds the script's keys beside the live ones: it replays whole.
  if (setup_.scripted && !hands_) recorder_.PlayScript(setup_.script);
}

SessionCore::~SessionCore() = default;

void SessionCore::AttachLayer() {
  if (attached_ || !setup_.layer) return;
  attached_ = true;
  KeyLayerParts parts;
  parts.ownKeys = hands_ ? hands_.get() : hooks_.liveKeys;
  parts.idle = hooks_.idle;
  parts.say = say_;
  parts.quitAsked = [this] { return quitPending_ || QuitSignalled(); };
  parts.quit = [this] { quitPending_ = true; };
  setup_.layer->Attach(std::move(parts));
}

void SessionCore::TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) {
  if (!started_) {
    started_ = true;
    AttachLayer();
    // The layer's lines (the online one) follow the record's first, before any key.
    if (setup_.layer && setup_.recorded) {
      const std::string lines = setup_.layer->RecordLines();
      if (recordFile_.IsOpen()) {
        recordFile_.Write(lines);
      } else if (hooks_.recordLines && !lines.empty()) {
        hooks_.recordLines(lines);
      }
    }
  }
  if (source_ != nullptr) {
    live_.clear();
    while (!source_->TakeUpTo(nowMs, live_)) {
      if (quitPending_ || QuitSignalled()) break;
      if (hooks_.idle) hooks_.idle();
    }
    for (const ScriptEvent& event : live_) {
      recorder_.Add(event);
      feed_.AddLive(event);
    }
  }
  recorder_.Step(nowMs);
  feed_.Take(
      nowMs, out,
      [this](const std::string& file) {
        if (hooks_.shot) hooks_.shot(file);
      },
      [this] { quitPending_ = true; });
  if (setup_.quitWhenScriptEnds && feed_.ScriptDone()) quitPending_ = true;
  if (QuitSignalled()) quitPending_ = true;
  if (quitPending_ && !quit_) {
    quit_ = true;
    recorder_.Quit(nowMs);
  }
}

void SessionCore::Pace(std::uint32_t nowMs, std::uint32_t untilMs) {
  if (!setup_.layer || quit_) return;
  AttachLayer();
  setup_.layer->Pace(nowMs, untilMs);
}

void SessionCore::Held(int why) {
  if (!setup_.layer) return;
  AttachLayer();
  setup_.layer->Held(why);
}

bool SessionCore::Finish(std::uint32_t nowMs) {
  if (finished_) return false;
  finished_ = true;
  if (setup_.layer) {
    AttachLayer();
    setup_.layer->Finish(nowMs);
  }
  recorder_.End(nowMs);
  recordFile_.Close();
  return true;
}

const std::uint8_t* SessionCore::Frame(const std::uint8_t* page, int height, bool hostLays,
                                       const std::function<void(std::vector<std::uint8_t>&)>& lay) {
  if (hold_.Shown() == Overlay::None && !hostLays) return page;
  // The pause or the help over a copy of the page: the game's own page is left as it is, and so is what a
  // record or a shot holds.
  ComposeOverlay(page, height, hold_.Shown(), help_, composed_);
  if (lay) lay(composed_);
  return composed_.data();
}
