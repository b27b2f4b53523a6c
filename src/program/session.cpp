// Starting a session: the steps both entries take between the command line and the game.
#include "program/session.h"

#include <cstdio>
#include <stdexcept>

#include "machine/output_file.h"
#include "machine/printable.h"
#include "machine/random.h"
#include "program/own_files.h"
#include "script/recorder.h"
#include "script/script_reader.h"
#include "state/trace.h"

bool UsageStep(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::runtime_error& e) {  // CommandLineError, ScriptError, OutputError
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    return false;
  }
}

std::unique_ptr<Host> PrepareSession(CommandLine& cl, const SessionPlace& place, const HostMaker& makeHost) {
  std::unique_ptr<Host> host;
  const bool ready = UsageStep([&] {
    SessionScript script;
    if (!cl.scriptPath.empty()) {
      script.name = place.scriptName.empty() ? cl.scriptPath : place.scriptName;
      script.text = ReadScript(cl.scriptPath, script.name);
    }
    // A record replays only in the mode it was played in: told, never played in the other.
    if (const int recorded = RecordedPlayers(script.text); recorded != 0 && recorded != cl.players)
      throw ScriptError(PrintablePath(script.name) +
                        (recorded == 2 ? " is a record of two players: replay it with --players 2"
                                       : " is a record of one player: replay it without --players 2"));
#ifndef __EMSCRIPTEN__
    // The page names the one output that is a file itself (the trace, /trace.txt); shots and records go to
    // the page. Nothing a visitor gives can land on the game's own files, so the browser leaves this out.
    const std::vector<GuardedFile> guarded = RefuseOutputsOverOwnFiles(cl, place.settingsPath);
#endif
    script.events = ParseScript(script.text, script.name);  // the one reading of the script's lines
#ifndef __EMSCRIPTEN__
    RefuseShotsOverOwnFiles(script.events, guarded);
#endif
    // A recorded session replays only with the seed it was played with: pick it now and name it.
    if ((place.alwaysRecorded || !cl.recordPath.empty()) && !cl.seed) {
      SeedRandom();
      cl.seed = RandomState();
    }
    host = makeHost(cl, script);
    if (!cl.tracePath.empty() && !TraceOpen(cl.tracePath)) throw OutputError(TraceOpenError());
  });
  if (!ready) host.reset();
  return host;
}

SessionSetup SessionSetupOf(const CommandLine& cl, const SessionScript& script) {
  SessionSetup setup;
  setup.script = script.events;
  setup.scripted = !script.name.empty();
  setup.recorded = !cl.recordPath.empty();
  setup.recordPath = cl.recordPath;
  setup.recordSeed = cl.seed.value_or(0);
  setup.twoPlayers = cl.players == 2;
  return setup;
}
