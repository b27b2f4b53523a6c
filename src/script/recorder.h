// The record of a live session: the script lines that replay it (--record in the window, every session
// in the browser), written beside the script reader that reads them back.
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
  // The first line, naming the seed the replay needs (and the two players of a game of two); called
  // when the host is made. A recorder not started writes nothing (a window without --record).
  void Start(std::uint32_t seed, bool twoPlayers = false);
  // A live event as it reaches the key feed: press, release and typed character lines; a key a script
  // cannot name is left out.
  void Add(const ScriptEvent& event);
  // The quit line, when the player or a signal asked the game to end at nowMs.
  void Quit(std::uint32_t nowMs);
  // At the end of the run: a game that ended by itself ("n" at the prompt) did so before its next clock
  // step, so its record ends just after, and the replay also runs to the end instead of stopping at
  // the last key.
  void End(std::uint32_t nowMs);

 private:
  std::function<void(const std::string&)> write_;
  bool started_ = false;
  bool quit_ = false;
};

// The console starts with Num Lock off, as the machine does; when the keyboard's is on, the console
// hears the key once (a press and a release, appended to out), so the keypad types as the player sees
// it and a record replays so. Called once, at the host's first chance to know the lock.
void TellNumLock(bool keyboardNumLock, std::uint32_t nowMs, std::vector<ScriptEvent>& out);
