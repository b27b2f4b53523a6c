// The window's X display connection, watched for its loss. Xlib's own answer to a lost connection is
// exit(), whose exit handlers call SDL on the dead connection and never come back; the game instead
// ends at once through the routine given here, which must not return and must not call SDL.
#pragma once

// Installs the watch when SDL's video runs on X11 (after the video subsystem opened the display);
// onLost runs when the connection is gone. Does nothing under any other video driver.
void WatchX11Connection(const char* videoDriver, void (*onLost)());
