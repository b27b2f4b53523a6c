// The record of a session in the window or the page: the script lines that replay it, the keys the game
// saw, scripted and live (--record in the window, every session in the browser), written beside the
// script reader that reads them back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/key_event.h"

class Recorder {
 public:
  // write takes each line of the record as it is made (a file, or a text the page keeps).
  explicit Recorder(std::function<void(const std::string&)> write) : write_(std::move(write)) {}
  // The first line, naming the mode (the players, 1 or 2) and the seed the replay needs; called when
  // the host is made. A recorder not started writes nothing (a window without --record).
  void Start(std::uint32_t seed, bool twoPlayers = false);
  // The script the session plays beside its live keys: its key lines go into the record as they fall
  // due, in the order the key feed hands them over, so that the record replays the whole session.
  // Called once, before the first step; a recorder not started keeps nothing of it.
  void PlayScript(std::vector<ScriptEvent> script);
  // A live event as it reaches the key feed: press, release and typed character lines (the script's
  // lines due by its time first); a key a script cannot name is left out.
  void Add(const ScriptEvent& event);
  // The script's lines due by nowMs that are not in the record yet; called at each step, after the
  // step's live events.
  void Step(std::uint32_t nowMs);
  // The quit line, when the player or a signal asked the game to end at nowMs.
  void Quit(std::uint32_t nowMs);
  // At the end of the run: a game that ended by itself ("n" at the prompt) did so before its next clock
  // step, so its record ends just after, and the replay also runs to the end instead of stopping at
  // the last key.
  void End(std::uint32_t nowMs);

 private:
  // Writes one event; a scripted key that types its US character gets a char line with it, since a
  // record with char lines types nothing more with its keys.
  void Write(const ScriptEvent& event);
  // The script's events due by nowMs, written.
  void ScriptDueBy(std::uint32_t nowMs);

  std::function<void(const std::string&)> write_;
  bool started_ = false;
  bool quit_ = false;
  std::vector<ScriptEvent> script_;
  std::size_t next_ = 0;
  // The keyboard's state as the key feed keeps it, for the character a scripted key types.
  bool leftShift_ = false, rightShift_ = false;
  bool capsLock_ = false, capsHeld_ = false, numLock_ = false, numHeld_ = false;
};

// The players a record was played by, from its first line (1 or 2); 0 for a script that is no record.
// Records of an older game, which named only "--players 2", are read by that.
int RecordedPlayers(const std::string& scriptText);

// The console starts with Num Lock off, as the machine does; when the keyboard's is on, the console
// hears the key once (a press and a release, appended to out), so the keypad types as the player sees
// it and a record replays so. Called once, at the host's first chance to know the lock.
void TellNumLock(bool keyboardNumLock, std::uint32_t nowMs, std::vector<ScriptEvent>& out);
