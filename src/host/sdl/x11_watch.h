// The window's X display connection, watched for its loss, for requests it refuses and for a server that
// no longer answers. Xlib's own answer to a lost connection or a refused request is exit(), whose exit
// handlers call SDL on the dead connection and never come back (after six lines of its own); a stopped
// server keeps the window waiting in Xlib for ever, deaf to the quit signals. The game instead ends at once
// through the routines given here, which must not call SDL.
#pragma once

// Installs the watch; onLost runs (and must not return) when the connection is gone or the server refused
// a request; onStalled runs when a quit signal was not followed by the game's end: a second quit signal,
// or a few seconds after the first. onStalled returns when the run is already ending by itself. Called
// before SDL's video opens the display (so that a loss while the window is made is caught too) and again
// after it (SDL puts in handlers of its own). Harmless under any other video driver: only Xlib calls them.
void WatchX11Connection(void (*onLost)(const char* why), void (*onStalled)());
