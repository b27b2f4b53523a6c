// The headless host: no window, no device. Key events come from a script at game-clock stamps;
// "shot" lines capture the visible page as PNG; the speaker can be rendered into a WAV file.
#pragma once
#include <memory>
#include <string>

#include "host/host.h"

struct HeadlessOptions {
  std::string scriptText;  // the script's lines
  std::string scriptName;  // named in error messages; empty: no script (the host then never quits by itself),
                           // else a script that has run out (or had no events at all) quits
  std::string wavPath;     // empty: no WAV
  int volume = 100;        // the WAV's loudness, 0 to 100, as the window's speaker would sound
  bool quitWhenScriptEnds = true;
};

// Parses the script (throws ScriptError) and makes the host.
std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options);
