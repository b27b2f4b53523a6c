// The page's line to the relay under the online session (net::RelayLink's calls, in relay_link_web.cpp):
// it waits through the web host's sleep (host/web/web_host.cpp), the browser going on meanwhile.
#pragma once

namespace web {

// Waits ms milliseconds, the browser going on meanwhile (emscripten_sleep).
void LineSleep(int ms);

}  // namespace web
