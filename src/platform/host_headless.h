// The headless host: no window, no device. Key events come from a script at game-clock stamps;
// "shot" lines capture the visible page as PNG; the speaker can be rendered into a WAV file.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/host.h"

struct HeadlessOptions {
  std::string scriptText;   // the script's lines (may be empty: the host then never quits by itself)
  std::string scriptName;   // named in error messages
  std::string wavPath;      // empty: no WAV
  bool quitWhenScriptEnds = true;
};

// Thrown for a malformed script line: "<name>:<line>: <what is wrong>".
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses the script (throws ScriptError) and makes the host.
std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options);
