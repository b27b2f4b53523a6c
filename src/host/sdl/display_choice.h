// Which of SDL's window systems the window tries. No SDL here: the header only names the routine.
#pragma once

// Leaves SDL's Wayland driver out where no Wayland display can be reached (no XDG_RUNTIME_DIR and no
// WAYLAND_DISPLAY of a path of its own), so that with no display at all its library's complaint
// ("XDG_RUNTIME_DIR is invalid") never comes before the game's own line. A driver the player named with
// SDL_VIDEODRIVER is left as it is. Called before SDL's video starts.
void SkipUnreachableWayland();
