// The command line (the game itself reads none; these serve play in a window, scripted runs and tests).
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct CommandLine {
  bool headless = false;
  std::string scriptPath;
  std::string recordPath;
  std::string tracePath;
  std::string wavPath;
  std::optional<std::uint32_t> seed;
  std::string adapter = "vga";  // vga, ega or none
  bool fullscreen = false;
  int scale = 0;      // 0: as the settings file says, else the largest whole multiple that fits the desktop
  bool fill = false;  // --scale fill
  std::optional<bool> aspect;
  std::optional<int> volume;
  bool help = false;
  bool version = false;
};

// Thrown for an unknown option or a bad value; the text names it.
struct CommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the options after the program name; throws CommandLineError.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// The text --help prints.
std::string UsageText();
// The whole program: reads the command line, makes the host, runs the game, ends in order; the exit code.
int RunProgram(int argc, const char* const* argv);
