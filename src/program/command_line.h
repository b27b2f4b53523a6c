// The command line (the game itself reads none; these serve play in a window, scripted runs and tests).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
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
  int players = 1;  // 2: a second human takes the computer's side, for this session only
  bool help = false;
  bool version = false;
  bool history = false;  // --history: the summary of the matches played, then quit
  // --online host|join CODE: a friend on another machine through the relay (--relay HOST:PORT, else the
  // settings file's relay line, else localhost).
  enum class Online : std::uint8_t { Off, Host, Join } online = Online::Off;
  std::string onlineCode;
  std::string relay;
  std::optional<std::uint32_t> onlineDelay;    // test: a fixed input delay, ms
  std::optional<std::uint32_t> onlineDropKey;  // test: the other side's key of this index never played
  std::string onlineFigures;                   // test and bench: the session's figures written there
  std::string onlineBuildId;                   // test: the build id told to the other side
};

// Thrown for an unknown option or a bad value; the text names it.
struct CommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One option of the command line: everything about it in one place.
struct CommandLineOption {
  const char* name;      // without the leading "--"
  const char* argument;  // the value's name in --help ("FILE", "N|fill"), nullptr for an option without one
  char shortName;        // a one-letter spelling ('h' for -h), 0 for none
  void (*set)(CommandLine& cl, const std::string& value);  // takes the value; throws CommandLineError
  const char* help;                                        // --help's text; further lines after "\n"
  bool testing = false;  // listed under "Recording, replaying and testing", after the player's options
};
// Every option, in the order --help lists them; the tests check each against the manual page and README.
std::span<const CommandLineOption> CommandLineOptions();

// Reads the options after the program name; throws CommandLineError.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// The text --help prints.
std::string UsageText();
// The script file's text; throws CommandLineError when it cannot be read or is beyond any real session
// (an endless file such as /dev/zero among them: only one byte past the bound is read). shownName, when
// given, is what the messages call it (the browser's page names the address the script came from).
std::string ReadScript(const std::string& path, const std::string& shownName = "");
