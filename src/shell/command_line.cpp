// The command line: options for the window, scripted and recorded runs, traces and tests.
#include "shell/command_line.h"

#include <cstdio>
#include <new>

#include "host/headless/host_headless.h"
#include "host/output_file.h"
#include "host/sdl/host_sdl.h"
#include "machine/clock.h"
#include "machine/files.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/printable.h"
#include "machine/random.h"
#include "machine/runtime.h"
#include "script/headless_script.h"
#include "shell/game.h"
#include "shell/own_files.h"
#include "shell/trace.h"
#include "version.h"

namespace {
// The file's text, or a one-line error (exit code 2) when it cannot be read or is beyond any real session
// (an endless file such as /dev/zero among them: only one byte past the bound is read).
std::string ReadScript(const std::string& path) {
  std::string text;
  bool opened = false;
  if (ReadWholeFile(path, text, opened, LongestScript + 1) != 0)
    throw CommandLineError("cannot read script " + PrintablePath(path));
  if (text.size() > LongestScript)
    throw CommandLineError("script " + PrintablePath(path) + " is longer than " + std::to_string(LongestScript >> 20) +
                           " MB");
  return text;
}

// Every file the run would write (trace, record, WAV, the script's shots) checked against the game's own
// files before any is opened: one of them as an output is a usage error, and nothing is touched.
void RefuseOutputsOverOwnFiles(const CommandLine& cl, const std::string& scriptText) {
  const GameFilesInUse inUse = FindGameFilesInUse();
  RefuseOwnFile(cl.tracePath, "--trace", inUse);
  RefuseOwnFile(cl.recordPath, "--record", inUse);
  RefuseOwnFile(cl.wavPath, "--wav", inUse);
  for (const ScriptEvent& event : ParseScript(scriptText, cl.scriptPath))
    if (event.kind == ScriptEvent::Kind::Shot) RefuseOwnFile(event.file, "shot", inUse);
}

// The end of every run: graphics mode left and the hooks out (the exit procedures), then the trace, the
// record and the WAV closed, each failure reported on stderr.
void CloseEverything() {
  RunExitProcs();
  TraceClose();
  if (Host* current = CurrentHost()) current->Finish(GameClockMs());
}

// The display connection is gone (the window's X server killed, or the window with it): the run ends at
// once, as far as it got, without another call into the window system.
void EndAfterLostDisplay() {
  std::fputs("rimblaze: the connection to the display was lost; the game ends\n", stderr);
  std::fflush(stderr);
  CloseEverything();
}
}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw CommandLineError("option " + Printable(option) + " needs a value");
      return argv[++i];
    };
    std::uint64_t number = 0;
    if (option == "--headless") {
      cl.headless = true;
    } else if (option == "--script") {
      cl.scriptPath = value();
    } else if (option == "--record") {
      cl.recordPath = value();
    } else if (option == "--trace") {
      cl.tracePath = value();
    } else if (option == "--wav") {
      cl.wavPath = value();
    } else if (option == "--seed") {
      const std::string text = value();
      if (!ParseDecimal(text, 0xFFFFFFFFu, number))
        throw CommandLineError("--seed needs a number 0 to 4294967295, not \"" + Printable(text) + "\"");
      cl.seed = static_cast<std::uint32_t>(number);
    } else if (option == "--adapter") {
      cl.adapter = value();
      if (cl.adapter != "vga" && cl.adapter != "ega" && cl.adapter != "none")
        throw CommandLineError("--adapter takes vga, ega or none, not \"" + Printable(cl.adapter) + "\"");
    } else if (option == "--fullscreen") {
      cl.fullscreen = true;
    } else if (option == "--scale") {
      const std::string text = value();
      if (!ParseDecimal(text, 16, number) || number == 0)
        throw CommandLineError("--scale needs a number 1 to 16, not \"" + Printable(text) + "\"");
      cl.scale = static_cast<int>(number);
    } else if (option == "--help" || option == "-h") {
      cl.help = true;
    } else if (option == "--version") {
      cl.version = true;
    } else {
      throw CommandLineError("unknown option " + Printable(option));
    }
  }
  if (cl.headless && !cl.recordPath.empty()) throw CommandLineError("--record needs the window (drop --headless)");
  return cl;
}

std::string UsageText() {
  return "Usage: rimblaze [options]\n"
         "One-on-one basketball against the computer.\n"
         "\n"
         "  --headless         run without a window (game time only, no sleeping)\n"
         "  --script FILE      play the key events of FILE (\"<ms> press|release|tap <Key>\",\n"
         "                     \"<ms> type <text>\", \"<ms> shot <file.png>\", \"<ms> quit\")\n"
         "  --record FILE      write this session's keys as a script to FILE (window only)\n"
         "  --trace FILE       write one line per match event to FILE\n"
         "  --seed N           fix the random stream\n"
         "  --wav FILE         render the speaker into FILE as 16-bit mono WAV, in game time\n"
         "  --adapter vga|ega|none   the graphics adapter to report (default vga)\n"
         "  --fullscreen       start in fullscreen (Alt+Enter toggles)\n"
         "  --scale N          window at N times the screen (default: the largest that fits)\n"
         "  --help             this text\n"
         "  --version          the version\n";
}

namespace {
// The program, with the memory stop of RunProgram around it.
int RunProgramInOrder(int argc, const char* const* argv) {
  CommandLine cl;
  std::string scriptText;
  std::unique_ptr<Host> host;
  try {
    cl = ParseCommandLine(argc, argv);
    if (cl.help) {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    }
    if (cl.version) {
      std::puts("RimBlaze " RIMBLAZE_VERSION);
      return 0;
    }
    if (!cl.scriptPath.empty()) scriptText = ReadScript(cl.scriptPath);
    RefuseOutputsOverOwnFiles(cl, scriptText);
    // A recorded session replays only with the seed it was played with: pick it now and name it.
    if (!cl.recordPath.empty() && !cl.seed) {
      SeedRandom();
      cl.seed = RandomState();
    }
    if (cl.headless) {
      HeadlessOptions options;
      options.scriptText = scriptText;
      options.scriptName = cl.scriptPath;
      options.wavPath = cl.wavPath;
      options.quitWhenScriptEnds = true;
      host = MakeHeadlessHost(options);
    } else {
      SdlOptions options;
      options.scale = cl.scale;
      options.fullscreen = cl.fullscreen;
      options.recordPath = cl.recordPath;
      options.recordSeed = cl.seed.value_or(0);
      options.scriptText = scriptText;
      options.scriptName = cl.scriptPath;
      options.wavPath = cl.wavPath;
      host = MakeSdlHost(options);
    }
    if (!cl.tracePath.empty() && !TraceOpen(cl.tracePath)) throw OutputError(TraceOpenError());
  } catch (const CommandLineError& e) {
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    return 2;
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    return 2;
  } catch (const OutputError& e) {
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    return 2;
  }

  SetHost(std::move(host));
  SetLostDisplayEnd(EndAfterLostDisplay);
  InstallQuitSignals();
  if (cl.seed) FixRandomSeed(*cl.seed);
  SetDetectedAdapter(cl.adapter == "none" ? GrNotDetected : cl.adapter == "ega" ? DriverEga : DriverVga);

  int code = 0;
  try {
    try {
      code = RunGame();
    } catch (const std::bad_alloc&) {
      RunError(ErrOutOfMemory, "cannot take memory", RunErrorText(ErrOutOfMemory));
    }
  } catch (const ProgramHalt& halt) {
    code = halt.code;
  }
  CloseEverything();
  SetHost(nullptr);
  // An output that could not be written whole makes the run a failure, even after the farewell.
  if (code == 0 && AnyOutputFailed()) code = 1;
  return code;
}
}  // namespace

int RunProgram(int argc, const char* const* argv) {
  // Memory that runs out anywhere (a huge script being read, the host being made, the outputs being closed,
  // as well as in the game, which stops through RunError itself) is a run-time stop, never an abort.
  try {
    return RunProgramInOrder(argc, argv);
  } catch (const std::bad_alloc&) {
    RunExitProcs();
    std::fputs("Runtime error 203: cannot take memory: out of memory\n", stderr);
    return ErrOutOfMemory;
  }
}
