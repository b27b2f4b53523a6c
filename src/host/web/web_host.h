// The browser host: the visible page drawn into a canvas where it changed, the page's key events as
// set 1 codes (a script's keys beside them), Web Audio for the speaker, waits slept against absolute
// deadlines through emscripten_sleep, and a record of the live keys.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/host.h"

struct WebOptions {
  bool headless = false;         // the game clock only, as fast as the browser allows; live keys ignored
  std::string scriptText;        // script events played beside the live keys
  std::string scriptName;        // named in error messages
  std::uint32_t recordSeed = 0;  // the random stream's seed, named in the record so that it replays
  bool twoPlayers = false;       // a two-player session, named in the record so that it replays so
};

// Makes the browser host; throws ScriptError for a bad script.
std::unique_ptr<Host> MakeWebHost(const WebOptions& options);
