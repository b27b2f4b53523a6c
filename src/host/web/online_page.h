// The page's calls for the line to the relay (library_online.js, over page/online.js's transport).
#pragma once
#include <cstdint>

extern "C" {
// Opens the page's line to the relay at relay (a WebSocket address; empty: the page's choice).
void rimblaze_online_open(const char* relay);
// Sends the frame of size bytes; 0 once the line is gone.
int rimblaze_online_send(const std::uint8_t* frame, int size);
// Takes the oldest frame that came into frame (at most size bytes): its size, 0 when none came, or
// the size it needs when it is larger than size (left in place).
int rimblaze_online_next(std::uint8_t* frame, int size);
// The line's state: 0 none, 1 connecting, 2 open, 3 waiting, 4 paired, 5 gone.
int rimblaze_online_state();
// Why the line is gone or the relay refused, into text (at most size bytes with its end).
void rimblaze_online_why(char* text, int size);
}
