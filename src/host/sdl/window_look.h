// How the window is to look, from the settings file and the command line (no SDL here: the entry fills it).
#pragma once

struct WindowLook {
  int scale = 0;                 // whole multiple of the mode; 0: the largest that fits the desktop
  bool fullscreen = false;       // start in desktop fullscreen
  bool aspect = true;            // the 640x350 mode at 4:3; false: square pixels
  bool fill = false;             // the picture as large as the window allows, not only whole multiples
  bool sharp = false;            // whole multiples only, fullscreen too (else fullscreen fills, smoothed)
  int windowW = 0, windowH = 0;  // the window's size remembered from the last run; 0: by the scale
};
