// The script of a headless run, one event per line, '#' starting a comment:
//   <ms> press <Key> | release <Key> | tap <Key> | type <text> | char <code> | shot <file> | quit
// tap is a press and a release 40 ms later; type taps each character in turn, 40 ms apart,
// holding Shift around the characters that need it. char puts the character of that code (1 to
// 255) into the console as the key pressed just before typed it; a script holding any char line
// (a window's record) carries its characters so, and its press and tap lines type none of their
// own, so a record made on any keyboard layout replays as it was typed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/key_event.h"

// Bounds far above any real session (a ten-minute record is some 100 kB, its lines under 40 characters):
// a longer script, or a longer line, is refused with one line rather than taking the machine's memory.
inline constexpr std::size_t LongestScript = std::size_t{64} << 20;
inline constexpr std::size_t LongestScriptLine = 4096;

// Thrown for a malformed script line: "<name>:<line>: <what is wrong>".
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses the whole script into events ordered by time, events of equal time in file order.
// Throws ScriptError "<name>:<line>: <what is wrong>" for a malformed line.
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& name);
// The script's name for a key (a scan-code constant's name without "Scan", or "Space"); used by --record.
std::string ScriptKeyName(std::uint8_t code, bool extended);
// Finds a key by its script name; false when the name means no key.
bool ScriptKeyByName(const std::string& name, std::uint8_t& code, bool& extended);
