// Fullscreen where no window manager runs (a bare X server, a kiosk): SDL asks the window manager to
// make the window fill the screen, and with none there the window keeps its place and size while SDL
// draws for the whole screen, so the picture comes out too low with its bottom cut off. Here the
// window is moved and sized by hand instead; with a window manager nothing is done.
#pragma once
#include <SDL.h>

// After the window entered (fullscreen) or left fullscreen: without a window manager, it is put over
// the whole display, or back to windowW x windowH in the middle of it. Harmless under other video drivers.
void PlaceWithoutWindowManager(SDL_Window* window, bool fullscreen, int windowW, int windowH);
