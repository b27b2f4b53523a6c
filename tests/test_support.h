// Shared test set-up: the headless host in the 640x480 mode with a fixed seed and a script.
#pragma once
#include <cstdint>
#include <string>

// Puts the game clock to 0, the match state to zero, installs a headless host running script
// (empty: no keys, never quits), seeds the generator, enters the 640x480 mode. Call StopHeadless after.
void StartHeadless(const std::string& script = "", std::uint32_t seed = 1);
// Leaves graphics mode, removes hooks that are installed and drops the host.
void StopHeadless();
// Where tests put PNGs and other artefacts for a person to look at (created on demand).
std::string ArtifactPath(const std::string& fileName);
