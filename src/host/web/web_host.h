// The browser host: the visible page drawn into a canvas where it changed, the page's key events as
// set 1 codes (a script's keys beside them), Web Audio for the speaker, waits slept against absolute
// deadlines through emscripten_sleep, and a record of the live keys. Online, the page's keys go through
// the lockstep (host/net/online_step.h) and come back merged with the friend's, on the agreed clock.
#pragma once
#include <memory>

#include "host/net/online_session.h"
#include "host/session_core.h"
#include "machine/host.h"

struct WebOptions {
  bool headless = false;  // the game clock only, as fast as the browser allows; live keys ignored
  SessionSetup session;   // the script played beside the live keys, and the record (the page keeps it)
  std::unique_ptr<net::OnlineSession> online;  // an agreed online session: the page plays it in lockstep
};

// Makes the browser host.
std::unique_ptr<Host> MakeWebHost(WebOptions options);
// Reaches the relay over the page's line, makes or joins the room and agrees the terms, the browser going
// on meanwhile; throws net::OnlineError with the player's line.
std::unique_ptr<net::OnlineSession> AgreeOnlineOnPage(const net::OnlineOptions& options);
