// The record of a session, line by line in the script reader's own words: the live keys and the script's.
#include "script/recorder.h"

#include <algorithm>

#include "machine/pc_keys.h"
#include "script/script_reader.h"

void Recorder::Start(std::uint32_t seed, bool twoPlayers) {
  started_ = true;
  write_(std::string("# a recorded session (players ") + (twoPlayers ? "2" : "1") +
         "): replay with --headless --seed " + std::to_string(seed) + (twoPlayers ? " --players 2" : "") +
         " --script FILE\n");
}

void Recorder::PlayScript(std::vector<ScriptEvent> script) {
  if (!started_) return;
  script_ = std::move(script);
  next_ = 0;
}

void Recorder::Add(const ScriptEvent& event) {
  if (!started_) return;
  // The key feed puts a live event after every script event due by its time: so does the record.
  ScriptDueBy(event.ms);
  Write(event);
}

void Recorder::Step(std::uint32_t nowMs) {
  if (started_) ScriptDueBy(nowMs);
}

void Recorder::ScriptDueBy(std::uint32_t nowMs) {
  while (next_ < script_.size() && script_[next_].ms <= nowMs) Write(script_[next_++]);
  if (next_ == script_.size() && !script_.empty()) {
    script_.clear();  // all written: nothing of it is held any longer
    script_.shrink_to_fit();
    next_ = 0;
  }
}

void Recorder::Write(const ScriptEvent& event) {
  if (event.kind == ScriptEvent::Kind::Char) {
    // What the console received: replayed as it is, whatever layout made it.
    write_(std::to_string(event.ms) + " char " + std::to_string(static_cast<unsigned>(event.ch)) + "\n");
    return;
  }
  // A shot is the script's own business, and the quit comes from Quit: neither is a key the game saw.
  if (event.kind != ScriptEvent::Kind::Press && event.kind != ScriptEvent::Kind::Release) return;
  const std::string name = ScriptKeyName(event.code, event.extended);
  if (name.empty()) return;
  const bool press = event.kind == ScriptEvent::Kind::Press;
  write_(std::to_string(event.ms) + (press ? " press " : " release ") + name + "\n");
  // The keyboard's state as the key feed follows it: the Shift keys held, the locks turned over once a press.
  if (!event.extended) {
    if (event.code == 0x2A) leftShift_ = press;
    if (event.code == 0x36) rightShift_ = press;
    if (event.code == 0x3A && press && !capsHeld_) capsLock_ = !capsLock_;
    if (event.code == 0x45 && press && !numHeld_) numLock_ = !numLock_;
    if (event.code == 0x3A) capsHeld_ = press;
    if (event.code == 0x45) numHeld_ = press;
  }
  if (!press || !event.typesUsChar) return;
  // The character the key feed makes for a scripted key: its US character, shifted while a Shift is
  // held, the letters turned by Caps Lock, the keypad's digits with Num Lock.
  const PcKey* key = FindPcKey(event.code, event.extended);
  char ch = key == nullptr ? '\0' : leftShift_ || rightShift_ ? key->Shifted() : key->Plain();
  if (capsLock_ && ch >= 'a' && ch <= 'z')
    ch = static_cast<char>(ch - 'a' + 'A');
  else if (capsLock_ && ch >= 'A' && ch <= 'Z')
    ch = static_cast<char>(ch - 'A' + 'a');
  if (numLock_ && !event.extended && event.code >= 0x47 && event.code <= 0x53 && !(leftShift_ || rightShift_))
    ch = "789-456+1230."[event.code - 0x47];
  if (ch != '\0')
    write_(std::to_string(event.ms) + " char " + std::to_string(static_cast<unsigned>(static_cast<unsigned char>(ch))) +
           "\n");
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

int RecordedPlayers(const std::string& scriptText) {
  const std::string first = scriptText.substr(0, std::min(scriptText.find('\n'), std::size_t{200}));
  if (first.rfind("# a recorded session", 0) != 0) return 0;
  return first.find("(players 2)") != std::string::npos || first.find(" --players 2 ") != std::string::npos ? 2 : 1;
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
