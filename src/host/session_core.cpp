// The running session the hosts share: keys in, the record out, the pause and the overlay, the end.
#include "host/session_core.h"

#include "machine/run_end.h"

SessionCore::SessionCore(SessionSetup setup, SessionHooks hooks)
    : setup_(std::move(setup)),
      hooks_(std::move(hooks)),
      feed_(setup_.script, setup_.scripted),
      recorder_([this](const std::string& line) {
        if (recordFile_.IsOpen()) {
          recordFile_.Write(line);
        } else if (hooks_.recordLines) {
          hooks_.recordLines(line);
        }
      }) {
  if (!setup_.recorded) return;
  if (!setup_.recordPath.empty() && !recordFile_.Open(setup_.recordPath, "record"))
    throw OutputError(recordFile_.OpenError());
  recorder_.Start(setup_.recordSeed, setup_.twoPlayers);
  // A scripted session's record holds the script's keys beside the live ones: it replays whole.
  if (setup_.scripted) recorder_.PlayScript(setup_.script);
}

void SessionCore::TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) {
  if (hooks_.liveKeys != nullptr) {
    live_.clear();
    while (!hooks_.liveKeys->TakeUpTo(nowMs, live_)) {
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

bool SessionCore::Finish(std::uint32_t nowMs) {
  if (finished_) return false;
  finished_ = true;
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
