// A planted fault for the layer check: the match loop including SDL and Xlib itself.
#pragma once
#include <SDL.h>
#include <X11/Xlib.h>

#include "screens/title.h"
