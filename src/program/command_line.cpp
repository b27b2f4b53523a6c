// The command line: options for the window, scripted and recorded runs, traces and tests.
#include "program/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "machine/files.h"
#include "machine/numbers.h"
#include "machine/platform.h"
#include "machine/printable.h"
#include "script/script_reader.h"

std::string ReadScript(const std::string& path, const std::string& shownName) {
  const std::string& name = shownName.empty() ? path : shownName;
  std::string text;
  bool opened = false;
  if (ReadWholeFile(path, text, opened, LongestScript + 1) != 0)
    throw CommandLineError("cannot read script " + PrintablePath(name));
  if (text.size() > LongestScript)
    throw CommandLineError("script " + PrintablePath(name) + " is longer than " + std::to_string(LongestScript >> 20) +
                           " MB");
  return text;
}

namespace {
// The options that "--pre" or "--pre=value" could stand for, as "--scale or --script" (alphabetically),
// when there are two or more; empty otherwise.
std::string PrefixChoices(const std::string& word, const option* options) {
  if (word.rfind("--", 0) != 0) return "";
  const std::string prefix = word.substr(2, word.find('=') - 2);
  std::vector<std::string> names;
  for (const option* o = options; o->name != nullptr; ++o)
    if (!prefix.empty() && std::string(o->name).rfind(prefix, 0) == 0) names.push_back(std::string("--") + o->name);
  if (names.size() < 2) return "";
  std::sort(names.begin(), names.end());  // in the order of the alphabet, whatever the order of --help
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}
}  // namespace

namespace {
// Each option's setter: takes the value (empty for an option without one) into the command line;
// throws CommandLineError for a value out of bounds.
std::uint32_t SeedOf(const std::string& value) {
  std::uint64_t number = 0;
  if (!ParseDecimal(value, 0xFFFFFFFFu, number))
    throw CommandLineError("--seed needs a number 0 to 4294967295, not \"" + Printable(value) + "\"");
  return static_cast<std::uint32_t>(number);
}

void SetAdapter(CommandLine& cl, const std::string& value) {
  cl.adapter = value;
  if (cl.adapter != "vga" && cl.adapter != "ega" && cl.adapter != "none")
    throw CommandLineError("--adapter takes vga, ega or none, not \"" + Printable(cl.adapter) + "\"");
}

void SetScale(CommandLine& cl, const std::string& value) {
  std::uint64_t number = 0;
  if (value == "fill") {
    cl.fill = true;
    cl.scale = 0;
  } else if (!ParseDecimal(value, 16, number) || number == 0) {
    throw CommandLineError("--scale needs a number 1 to 16 or fill, not \"" + Printable(value) + "\"");
  } else {
    cl.fill = false;
    cl.scale = static_cast<int>(number);
  }
}

void SetAspect(CommandLine& cl, const std::string& value) {
  if (value != "on" && value != "off")
    throw CommandLineError("--aspect takes on or off, not \"" + Printable(value) + "\"");
  cl.aspect = value == "on";
}

void SetVolume(CommandLine& cl, const std::string& value) {
  std::uint64_t number = 0;
  if (!ParseDecimal(value, 100, number))
    throw CommandLineError("--volume needs a number 0 to 100, not \"" + Printable(value) + "\"");
  cl.volume = static_cast<int>(number);
}

void SetPlayers(CommandLine& cl, const std::string& value) {
  if (value != "1" && value != "2") throw CommandLineError("--players takes 1 or 2, not \"" + Printable(value) + "\"");
  cl.players = value == "2" ? 2 : 1;
}

void SetOnline(CommandLine& cl, const std::string& value) {
  if (value == "host")
    cl.online = CommandLine::Online::Host;
  else if (value == "join")
    cl.online = CommandLine::Online::Join;
  else
    throw CommandLineError("--online takes host or join CODE, not \"" + Printable(value) + "\"");
}

std::uint32_t SmallNumberOf(const char* option, const std::string& value, std::uint32_t most) {
  std::uint64_t number = 0;
  if (!ParseDecimal(value, most, number))
    throw CommandLineError(std::string(option) + " needs a number 0 to " + std::to_string(most) + ", not \"" +
                           Printable(value) + "\"");
  return static_cast<std::uint32_t>(number);
}

// Every option, in the order --help lists them (the player's first, then those for recording, replaying
// and testing): getopt_long's table, the switch and the usage text are all made from this one. A help
// text's further lines follow its "\n".
// clang-format off
const CommandLineOption Options[] = {
    {"fullscreen", nullptr, 0, [](CommandLine& cl, const std::string&) { cl.fullscreen = true; },
     "start in fullscreen (Alt+Enter toggles)"},
    {"scale", "N|fill", 0, SetScale,
     "window at N times the screen (default: as you left it, else the\n"
     "settings file's, else the largest that fits);\n"
     "fill: the picture as large as the window allows"},
    {"aspect", "on|off", 0, SetAspect,
     "the 640x350 screen at 4:3 as its monitors showed it (on, the default)\n"
     "or with square pixels (off)"},
    {"volume", "N", 0, SetVolume, "the speaker's loudness, 0 to 100 (default 100)"},
    {"players", "1|2", 0, SetPlayers,
     "2: a friend takes the computer's side (default 1); the first player\n"
     "runs with the arrows and shoots with Enter or the right Ctrl, the\n"
     "second runs with W A S D and shoots with the left Shift"},
    {"online", "host|join CODE", 0, SetOnline,
     "play a friend on another machine: host prints a room code, the\n"
     "friend joins with it; you play the first player (host) or the\n"
     "second (join); if the friend leaves you are told, and the game ends\n"
     "within 15 seconds; two different builds, or a network too slow to\n"
     "play, are refused with a message before the match"},
    {"relay", "HOST:PORT", 0, [](CommandLine& cl, const std::string& v) { cl.relay = v; },
     "the relay both sides meet at (default: the settings file's relay,\n"
     "else localhost:7717)"},
    {"history", nullptr, 0, [](CommandLine& cl, const std::string&) { cl.history = true; },
     "what the matches you played add up to, and quit"},
    {"help", nullptr, 'h', [](CommandLine& cl, const std::string&) { cl.help = true; }, "this text"},
    {"version", nullptr, 0, [](CommandLine& cl, const std::string&) { cl.version = true; }, "the version"},
    {"record", "FILE", 0, [](CommandLine& cl, const std::string& v) { cl.recordPath = v; },
     "write this session's keys as a script to FILE (window only)", true},
    {"script", "FILE", 0, [](CommandLine& cl, const std::string& v) { cl.scriptPath = v; },
     "play the key events of FILE (\"<ms> press|release|tap <Key>\",\n"
     "\"<ms> type <text>\", \"<ms> char <code>\", \"<ms> shot <file.png>\",\n"
     "\"<ms> quit\"); needed with --headless", true},
    {"headless", nullptr, 0, [](CommandLine& cl, const std::string&) { cl.headless = true; },
     "run without a window (game time only, no sleeping)", true},
    {"trace", "FILE", 0, [](CommandLine& cl, const std::string& v) { cl.tracePath = v; },
     "write one line per match event to FILE", true},
    {"seed", "N", 0, [](CommandLine& cl, const std::string& v) { cl.seed = SeedOf(v); },
     "fix the random stream", true},
    {"wav", "FILE", 0, [](CommandLine& cl, const std::string& v) { cl.wavPath = v; },
     "render the speaker into FILE as 16-bit mono WAV, in game time", true},
    {"adapter", "vga|ega|none", 0, SetAdapter, "the graphics adapter to report (default vga)", true},
    {"online-delay", "MS", 0, [](CommandLine& cl, const std::string& v) { cl.onlineDelay = SmallNumberOf("--online-delay", v, 300); },
     "online: a fixed input delay instead of the measured one", true},
    {"online-figures", "FILE", 0, [](CommandLine& cl, const std::string& v) { cl.onlineFigures = v; },
     "online: write the delay, the stalls and the keys' lateness to FILE", true},
    {"online-drop-key", "N", 0, [](CommandLine& cl, const std::string& v) { cl.onlineDropKey = SmallNumberOf("--online-drop-key", v, 1000000); },
     "online, tests only: never play the friend's key number N", true},
    {"online-build-id", "ID", 0, [](CommandLine& cl, const std::string& v) { cl.onlineBuildId = v; },
     "online, tests only: tell the friend this build id", true},
};
// clang-format on
constexpr int FirstOptionCode = 1000;  // getopt_long's value for Options[i] is FirstOptionCode + i
constexpr int HelpColumn = 21;         // where the help texts start in --help
}  // namespace

std::span<const CommandLineOption> CommandLineOptions() { return Options; }

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  std::vector<option> longOptions;
  std::string shortOptions = "+:";
  for (std::size_t i = 0; i < std::size(Options); ++i) {
    const CommandLineOption& o = Options[i];
    longOptions.push_back({o.name, o.argument != nullptr ? required_argument : no_argument, nullptr,
                           FirstOptionCode + static_cast<int>(i)});
    if (o.shortName != 0) shortOptions += o.shortName;
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  CommandLine cl;
  // getopt_long wants writable pointers; with "+" it never reorders them, so a copy is all it touches.
  // "--online join CODE": the room's code, the one word among the options, is taken out first.
  std::vector<char*> args;
  args.reserve(static_cast<std::size_t>(argc) + 1);
  for (int i = 0; i < argc; ++i) {
    const std::string word = argv[i];
    const bool joins = (word == "join" && i > 0 && std::string(argv[i - 1]) == "--online") || word == "--online=join";
    args.push_back(const_cast<char*>(argv[i]));
    if (joins && i + 1 < argc && argv[i + 1][0] != '-' && cl.onlineCode.empty()) cl.onlineCode = argv[++i];
  }
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  optind = 0;  // a fresh scan on every call (the tests parse many command lines)
  opterr = 0;  // the messages are the game's own
  for (;;) {
    const int previous = optind == 0 ? 1 : optind;
    int longIndex = -1;
    const int opt = getopt_long(argc, args.data(), shortOptions.c_str(), longOptions.data(), &longIndex);
    if (opt == -1) break;
    const std::string value = optarg != nullptr ? optarg : "";
    // "--script=" or "--trace ''" names no file at all: the option still needs its value.
    if (longIndex >= 0 && longOptions[static_cast<std::size_t>(longIndex)].has_arg == required_argument &&
        value.empty())
      throw CommandLineError(std::string("option --") + longOptions[static_cast<std::size_t>(longIndex)].name +
                             " needs a value");
    const CommandLineOption* chosen = nullptr;
    if (opt >= FirstOptionCode && opt < FirstOptionCode + static_cast<int>(std::size(Options))) {
      chosen = &Options[opt - FirstOptionCode];
    } else {
      for (const CommandLineOption& o : Options)
        if (o.shortName != 0 && opt == o.shortName) chosen = &o;
    }
    if (chosen != nullptr) {
      chosen->set(cl, value);
    } else if (opt == ':') {
      // The option as it was written, without any "=value" part.
      std::string name = args[static_cast<std::size_t>(previous)];
      throw CommandLineError("option " + Printable(name.substr(0, name.find('='))) + " needs a value");
    } else {
      std::string name = args[static_cast<std::size_t>(previous)];
      // A prefix of several options ("--sc") is named with its choices.
      const std::string choices = PrefixChoices(name, longOptions.data());
      if (!choices.empty())
        throw CommandLineError("option " + Printable(name.substr(0, name.find('='))) + " is ambiguous: " + choices);
      // A value given to an option that takes none ("--headless=1") is named as it was written.
      throw CommandLineError("unknown option " + Printable(name));
    }
  }
  // "--online join CODE": the room's code follows.
  if (cl.online == CommandLine::Online::Join && cl.onlineCode.empty())
    throw CommandLineError("--online join needs the room's CODE");
  if (optind < argc) throw CommandLineError("unknown option " + Printable(args[static_cast<std::size_t>(optind)]));
  if (cl.online != CommandLine::Online::Off && !cl.scriptPath.empty() && !cl.headless)
    throw CommandLineError("--online plays a script only with --headless");
  if (cl.online != CommandLine::Online::Off && cl.players == 1) cl.players = 2;
  if (cl.headless && !cl.recordPath.empty() && cl.online == CommandLine::Online::Off)
    throw CommandLineError("--record needs the window (drop --headless)");
  if (cl.headless && cl.scriptPath.empty() && !cl.help && !cl.version && !cl.history)
    throw CommandLineError("--headless needs --script FILE (no one can press a key without a window)");
  return cl;
}

std::string UsageText() {
  std::string text =
      "Usage: rimblaze [options]\n"
      "One-on-one basketball against the computer.\n"
      "\n";
  bool testing = false;
  for (const CommandLineOption& o : Options) {
    if (o.testing && !testing) text += "\nRecording, replaying and testing:\n";
    testing = o.testing;
    std::string head = std::string("  --") + o.name;
    if (o.argument != nullptr) head += std::string(" ") + o.argument;
    // The help starts at its column, or three blanks after a longer head.
    head += std::string(head.size() < HelpColumn ? HelpColumn - head.size() : 3, ' ');
    const std::string help = o.help;
    for (std::size_t start = 0; start <= help.size();) {
      const std::size_t end = std::min(help.find('\n', start), help.size());
      text += (start == 0 ? head : std::string(HelpColumn, ' ')) + help.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  text +=
      "\n"
      "In the window: F1 shows the keys, Pause or F2 pauses, F3 turns the sound off and on.\n" +
      platform::PlayerFilesHelp();
  return text;
}
