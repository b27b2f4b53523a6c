// The browser host: the visible page drawn into a canvas where it changed, the page's key events as
// set 1 codes (a script's keys beside them), Web Audio for the speaker, waits slept against absolute
// deadlines through emscripten_sleep, and a record of the live keys.
#pragma once
#include <memory>

#include "host/session_core.h"
#include "machine/host.h"

struct WebOptions {
  bool headless = false;  // the game clock only, as fast as the browser allows; live keys ignored
  SessionSetup session;   // the script played beside the live keys, and the record (the page keeps it)
};

// Makes the browser host.
std::unique_ptr<Host> MakeWebHost(WebOptions options);
