// Whether a GPU draws the window's OpenGL at all, asked before any renderer is made.
#pragma once
#include <SDL.h>

// True when any OpenGL this window could get is drawn on the processor: no GPU render node on the
// machine, software asked for, or an X server that offers no direct rendering (a virtual one).
bool OnlySoftwareGl(SDL_Window* window);
