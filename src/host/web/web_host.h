// The browser host: the visible page drawn into a canvas where it changed, the page's key events as
// set 1 codes (a script's keys beside them), Web Audio for the speaker, waits slept against absolute
// deadlines through emscripten_sleep, and a record of the live keys. Online, the session's layer
// (host/net/online_layer.h) takes the page's keys and gives back both sides', on the agreed clock.
#pragma once
#include <memory>

#include "host/net/online_session.h"
#include "host/session_core.h"
#include "machine/host.h"

struct WebOptions {
  bool headless = false;  // the game clock only, as fast as the browser allows; live keys ignored
  SessionSetup session;   // the script beside the live keys, the record (the page keeps it), online the layer
};

// Makes the browser host.
std::unique_ptr<Host> MakeWebHost(WebOptions options);
// Reaches the relay over the page's line, makes or joins the room and agrees the terms, the browser going
// on meanwhile; throws net::OnlineError with the player's line.
std::unique_ptr<net::OnlineSession> AgreeOnlineOnPage(const net::OnlineOptions& options);
