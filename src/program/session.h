// Starting a session, the same for the native and the browser entry: from the parsed options to a host
// the game can run on, every usage error reported alike.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/host.h"
#include "program/command_line.h"

// Makes the host of a session from its options and its script's text (the window or the headless host
// natively, the page in the browser); throws ScriptError for a bad script, OutputError for an output
// it cannot create.
using HostMaker = std::function<std::unique_ptr<Host>(const CommandLine& cl, const std::string& scriptText)>;

// Runs one step of a start (reading the options, preparing the session); a bad option, script or output
// is one line on stderr, "rimblaze: <what>", and false: the entry then exits with code 2.
bool UsageStep(const std::function<void()>& step);

// Prepares the session from the parsed options, before the game runs: the script read, the outputs
// checked against the game's own files, the seed picked (and named in the record) when the session is
// recorded (always: every session in the browser is), the host made, the trace opened. The host, or
// nullptr after the one line of a usage error.
std::unique_ptr<Host> PrepareSession(CommandLine& cl, bool alwaysRecorded, const HostMaker& makeHost);
