// The run of the game on a host, the same for the native and the browser entry: from the prepared
// session to the exit code, every way out ending in order.
#pragma once
#include <memory>

#include "machine/host.h"
#include "program/command_line.h"
#include "state/match_listener.h"

// Runs the game on the host with the command line's seed and adapter and ends in order: the exit procs,
// the outputs closed, the host finished. The exit code. listener, when given, hears the matches in place
// of the match history's ear (and tells it on).
int RunOnHost(std::unique_ptr<Host> host, const CommandLine& cl, MatchListener* listener = nullptr);
