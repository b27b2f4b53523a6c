// The run of the game on a host, the same for the native and the browser entry: from the prepared
// session to the exit code, every way out ending in order.
#pragma once
#include <memory>

#include "machine/host.h"
#include "program/command_line.h"

// Runs the game on the host with the command line's seed and adapter and ends in order: the exit procs,
// the outputs closed, the host finished. The exit code.
int RunOnHost(std::unique_ptr<Host> host, const CommandLine& cl);
