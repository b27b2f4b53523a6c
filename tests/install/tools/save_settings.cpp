// The window's settings file rewritten as the window does when it closes, for the checks that run it as an
// ordinary user: save_settings PATH KEY VALUE; exit 1 (with the window's line) when it could not be written.
#include "host/sdl/settings_file.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  return SaveSettingsFileOrSay(argv[1], {{argv[2], argv[3]}}) ? 0 : 1;
}
