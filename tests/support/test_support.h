// Shared test set-up: the headless host in the 640x480 mode with a fixed seed and a script.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/headless/host_headless.h"
#include "machine/host.h"

// Puts the game clock to 0, the match state to zero, installs a headless host running script
// (empty: no keys, never quits), seeds the generator, enters the 640x480 mode. Call StopHeadless after.
void StartHeadless(const std::string& script = "", std::uint32_t seed = 1);
// The same with a host of the test's own: the clock and the match state at zero, the type-ahead
// buffer empty, the generator seeded, the 640x480 mode entered.
void StartWithTestHost(std::unique_ptr<Host> host, std::uint32_t seed);
// The headless host's options for script (its lines, named name in messages), parsed as the program
// parses one; a script that has run out ends the session only when quitWhenScriptEnds.
HeadlessOptions ScriptedHeadless(const std::string& script, const std::string& name, bool quitWhenScriptEnds = false);
// Leaves graphics mode, removes hooks that are installed and drops the host.
void StopHeadless();
// Where tests put PNGs and other artefacts for a person to look at (created on demand).
std::string ArtifactPath(const std::string& fileName);
// An empty folder ARTIFACTS/area/name, made afresh for one test; its absolute path.
std::string FreshArtifactFolder(const std::string& area, const std::string& name);
// The whole file as bytes (empty when it cannot be read).
std::string Slurp(const std::string& path);
// Writes text as the whole file.
void Put(const std::string& path, const std::string& text);
