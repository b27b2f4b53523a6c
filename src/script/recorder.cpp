// The record of a live session, line by line in the script reader's own words.
#include "script/recorder.h"

#include "script/script_reader.h"

void Recorder::Start(std::uint32_t seed, bool twoPlayers) {
  started_ = true;
  // The leading # makes this a comment to ParseScript, so a replay gets its seed from the command
  // line, not from the record.
  write_("# a recorded session: replay with --headless --seed " + std::to_string(seed) +
         (twoPlayers ? " --players 2" : "") + " --script FILE\n");
}

void Recorder::Add(const ScriptEvent& event) {
  if (!started_) return;
  if (event.kind == ScriptEvent::Kind::Char) {
    // What the console received: replayed as it is, whatever layout made it.
    write_(std::to_string(event.ms) + " char " + std::to_string(static_cast<unsigned>(event.ch)) + "\n");
    return;
  }
  if (event.kind != ScriptEvent::Kind::Press && event.kind != ScriptEvent::Kind::Release) return;
  const std::string name = ScriptKeyName(event.code, event.extended);
  // ParseScript throws on a line without a valid key, so one nameless key would stop the whole
  // replay.
  if (name.empty()) return;
  write_(std::to_string(event.ms) + (event.kind == ScriptEvent::Kind::Press ? " press " : " release ") + name + "\n");
}

void Recorder::Quit(std::uint32_t nowMs) {
  if (quit_ || !started_) return;
  // Keeps End from adding a second quit line.
  quit_ = true;
  write_(std::to_string(nowMs) + " quit\n");
}

void Recorder::End(std::uint32_t nowMs) {
  // With nowMs 5000 this writes "5001 quit", due after every event stamped 5000.
  if (started_ && !quit_) write_(std::to_string(nowMs + 1) + " quit\n");
}

void TellNumLock(bool keyboardNumLock, std::uint32_t nowMs, std::vector<ScriptEvent>& out) {
  if (!keyboardNumLock) return;
  ScriptEvent lock;
  lock.ms = nowMs;
  lock.code = 0x45;
  lock.typesUsChar = false;
  lock.kind = ScriptEvent::Kind::Press;
  out.push_back(lock);
  // KeyFeed flips its Num Lock on the press alone; the release clears numHeld_, so the player's
  // next press flips it again.
  lock.kind = ScriptEvent::Kind::Release;
  out.push_back(lock);
}
