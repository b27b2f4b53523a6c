// Starting a session, the same for the native and the browser entry: from the parsed options to a host
// the game can run on, every usage error reported alike.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/session_core.h"
#include "machine/host.h"
#include "program/command_line.h"
#include "script/key_event.h"

// What differs between the entries' sessions.
struct SessionPlace {
  bool alwaysRecorded = false;  // every session is recorded (the browser's), so it always gets a seed
  std::string settingsPath;     // the window's settings file, kept from the outputs; empty for none
  std::string scriptName;       // what messages call the script (the page names its address); empty: its path
};

// The script of a session: its text, what messages call it, and its events, parsed once here for the
// whole session (the host's key feed and record, the check of its shots).
struct SessionScript {
  std::string text;
  std::string name;
  std::vector<ScriptEvent> events;
};

// Makes the host of a session from its options and its script (the window or the headless host natively,
// the page in the browser); throws OutputError for an output it cannot create.
using HostMaker = std::function<std::unique_ptr<Host>(const CommandLine& cl, const SessionScript& script)>;

// Runs one step of a start (reading the options, preparing the session); a bad option, script or output
// is one line on stderr, "rimblaze: <what>", and false: the entry then exits with code 2.
bool UsageStep(const std::function<void()>& step);

// Prepares the session from the parsed options, before the game runs: the script read, the outputs
// checked against the game's own files and each other, the seed picked (and named in the record) when
// the session is recorded, the host made, the trace opened. The host, or nullptr after the one line of a
// usage error.
std::unique_ptr<Host> PrepareSession(CommandLine& cl, const SessionPlace& place, const HostMaker& makeHost);
// The session core's part of the session (host/session_core.h), the same for every host: the script's
// events, whether it ends the session, the record and its seed, the players.
SessionSetup SessionSetupOf(const CommandLine& cl, const SessionScript& script);
