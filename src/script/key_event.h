// One key event on its way to the game: a line of a script or a live key of a host, stamped with the
// game clock. The hosts hand theirs to the key feed (key_feed.h) and the recorder (recorder.h); the
// script reader (script_reader.h) makes them from text.
#pragma once
#include <cstdint>
#include <string>

struct ScriptEvent {
  enum class Kind : std::uint8_t { Press, Release, Shot, Quit, Char };
  Kind kind = Kind::Press;
  std::uint32_t ms = 0;
  std::uint8_t code = 0;    // Press/Release: set 1 make code
  bool extended = false;    // Press/Release: a grey key, sent behind E0
  std::string file;         // Shot
  std::uint8_t ch = 0;      // Char: a character the window's layout typed
  bool typesUsChar = true;  // Press: a printable key types its US-layout character (scripts); the window
                            // sends the character its own layout typed as a separate Char
};
