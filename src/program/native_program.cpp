// The native program: the command line read, the window or the headless host made, the game run on it.
#include "program/native_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "history/history_observer.h"
#include "history/match_history.h"
#include "host/headless/host_headless.h"
#include "host/sdl/host_sdl.h"
#include "host/sdl/settings_file.h"
#include "machine/console.h"
#include "machine/game_files.h"
#include "machine/printable.h"
#include "machine/runtime.h"
#include "program/command_line.h"
#ifdef RIMBLAZE_ONLINE
#include "program/online_start.h"
#endif
#include "program/run.h"
#include "program/session.h"
#include "version.h"

namespace {
// The window host, its settings from the file, each overridden by the command line; layer, when given, is
// an online game over the window's keys (an unfocused window then holds both games).
std::unique_ptr<Host> MakeWindowHost(const CommandLine& cl, const SessionScript& script,
                                     std::shared_ptr<KeyLayer> layer) {
  SdlOptions options;
  options.settingsPath = SettingsPath();
  std::vector<std::string> complaints;
  const WindowSettings file = ReadSettingsFile(options.settingsPath, complaints, &options.bindings);
  for (const std::string& line : complaints) std::fprintf(stderr, "rimblaze: %s\n", line.c_str());
  const bool scaleGiven = cl.scale > 0 || cl.fill;
  options.look.scale = scaleGiven ? cl.scale : file.scale;
  options.look.fill = scaleGiven ? cl.fill : file.fill;
  if (!scaleGiven) {
    options.look.windowW = file.windowW;
    options.look.windowH = file.windowH;
  }
  options.look.fullscreen = cl.fullscreen || file.fullscreen;
  options.look.aspect = cl.aspect.value_or(file.aspect);
  options.look.sharp = file.sharp;
  options.volume = cl.volume.value_or(file.volume);
  options.muteUnfocused = file.muteUnfocused;
  options.pauseUnfocused = file.pauseUnfocused;
  options.mute = file.mute;
  options.session = SessionSetupOf(cl, script);
  options.bindings.SetTwoPlayers(options.session.twoPlayers);
  options.wavPath = cl.wavPath;
  if (layer) {
    options.session.layer = std::move(layer);
    options.pauseUnfocused = true;  // online, a window away holds both games
  }
  std::unique_ptr<Host> host = MakeSdlHost(std::move(options));
  // The window's matches go into the history (a headless run is a test or a replay: none).
  SetHistorySink([path = HistoryFilePath()](const std::string& line) {
    const std::string why = AppendHistory(path, line);
    if (!why.empty())
      std::fprintf(stderr, "rimblaze: cannot add the match to %s: %s\n", PrintablePath(path).c_str(), why.c_str());
  });
  return host;
}

// The window or the headless host, as the command line asks.
std::unique_ptr<Host> MakeNativeHost(const CommandLine& cl, const SessionScript& script) {
  if (cl.headless) {
    HeadlessOptions options;
    options.session = SessionSetupOf(cl, script);
    options.wavPath = cl.wavPath;
    options.volume = cl.volume.value_or(100);
    return MakeHeadlessHost(std::move(options));
  }
  return MakeWindowHost(cl, script, {});
}

// What the game printed (the farewell, --help) is flushed; a standard output that took none of it (a full
// disk, /dev/full) is one line on stderr and makes a run that went well a failure, as for the other outputs.
int WithStandardOutputWritten(int code) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int err = errno;
  if (flushed && std::ferror(stdout) == 0) return code;
  const int first = ConsoleWriteError() != 0 ? ConsoleWriteError() : err;
  std::fprintf(stderr, "rimblaze: cannot write standard output: %s\n", std::strerror(first != 0 ? first : EIO));
  return code == 0 ? 1 : code;
}

// The program, with the memory stop of RunProgram around it.
int RunProgramInOrder(int argc, const char* const* argv) {
  CommandLine cl;
  if (!UsageStep([&] { cl = ParseCommandLine(argc, argv); })) return 2;
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::puts("RimBlaze " RIMBLAZE_VERSION);
    return 0;
  }
  if (cl.history) return PrintHistory(HistoryFilePath());
  if (cl.online != CommandLine::Online::Off) {
#ifdef RIMBLAZE_ONLINE
    std::vector<std::string> complaints;
    const WindowSettings file = ReadSettingsFile(SettingsPath(), complaints, nullptr);
    return RunOnlineSession(cl, file.relay, MakeWindowHost);
#else
    std::fputs("rimblaze: this build has no online game\n", stderr);
    return 2;
#endif
  }
  SessionPlace place;
  place.settingsPath = SettingsPath();
  std::unique_ptr<Host> host = PrepareSession(cl, place, MakeNativeHost);
  if (!host) return 2;
#ifdef RIMBLAZE_ONLINE
  // A record of an online game replays with the names it kept.
  std::string scriptText;
  if (!cl.scriptPath.empty()) UsageStep([&] { scriptText = ReadScript(cl.scriptPath); });
  const OnlineReplay replay(scriptText);
#endif
  return RunOnHost(std::move(host), cl);
}
}  // namespace

int RunProgram(int argc, const char* const* argv) {
  // Memory that runs out anywhere (a huge script being read, the host being made, the outputs being closed,
  // as well as in the game, which stops through RunError itself) is a run-time stop, never an abort.
  int code = 0;
  try {
    code = RunProgramInOrder(argc, argv);
  } catch (const std::bad_alloc&) {
    RunExitProcs();
    std::fputs("Runtime error 203: cannot take memory: out of memory\n", stderr);
    code = ErrOutOfMemory;
  }
  return WithStandardOutputWritten(code);
}
