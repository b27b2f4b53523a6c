// The window's X display connection, watched for its loss. Xlib's own answer to a lost connection is
// exit(), whose exit handlers call SDL on the dead connection and never come back; the game instead
// ends at once through the routine given here, which must not return and must not call SDL.
#pragma once

// Installs the watch; onLost runs when the connection is gone. Called before SDL's video opens the display
// (so that a loss while the window is made is caught too) and again after it (in case SDL put in a handler
// of its own). Harmless under any other video driver: only Xlib calls it.
void WatchX11Connection(void (*onLost)());
