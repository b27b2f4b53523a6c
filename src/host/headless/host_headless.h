// The headless host: no window, no device. Key events come from a script at game-clock stamps;
// "shot" lines capture the visible page as PNG; the speaker can be rendered into a WAV file.
#pragma once
#include <memory>
#include <string>

#include "host/session_core.h"
#include "machine/host.h"

struct HeadlessOptions {
  SessionSetup session;  // the script (a script that has run out, or had no events at all, quits when
                         // session.quitWhenScriptEnds; without a script the host never quits by itself)
  std::string wavPath;   // empty: no WAV
  int volume = 100;      // the WAV's loudness, 0 to 100, as the window's speaker would sound
};

// Makes the host; throws OutputError for a WAV file it cannot create.
std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options);
