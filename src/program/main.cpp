// The program's entry: hands the window its icon, reads the command line, then runs the game.
#include <string>
#include <vector>

#include "host/sdl/host_sdl.h"
#include "host/window_icon.h"
#include "machine/platform.h"
#include "program/native_program.h"

int main(int argc, char** argv) {
  platform::PrepareStandardStreams();
  SetSdlWindowIcon(WindowIconSize, WindowIconArgb);
  const std::vector<std::string> args = platform::Arguments(argc, argv);
  std::vector<const char*> pointers;
  pointers.reserve(args.size() + 1);
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  pointers.push_back(nullptr);
  return RunProgram(static_cast<int>(args.size()), pointers.data());
}
