// The program's entry: hands the window its icon, reads the command line, then runs the game.
#include "host/sdl/host_sdl.h"
#include "host/window_icon.h"
#include "program/command_line.h"

int main(int argc, char** argv) {
  SetSdlWindowIcon(WindowIconSize, WindowIconArgb);
  return RunProgram(argc, argv);
}
