// The start of an online game from the command line: the relay reached, the room made or joined, the
// terms agreed, then the game run on the online host; and the replay of an online record, which plays
// with the names it kept and says online in its trace.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "program/command_line.h"
#include "program/session.h"

// Runs an online session (--online host|join CODE) to its end; the exit code (1 when it could not start,
// the line saying why already written).
// windowMaker makes the window host with the online game as the layer over its keys.
using WindowMaker =
    std::function<std::unique_ptr<Host>(const CommandLine&, const SessionScript&, std::shared_ptr<KeyLayer>)>;
int RunOnlineSession(CommandLine& cl, const std::string& settingsRelay, const WindowMaker& windowMaker);
// For a script that is an online record: its names put in place of the name files while it lives, and
// the trace told it was online. Nothing for any other script.
class OnlineReplay {
 public:
  explicit OnlineReplay(const std::string& scriptText);
  ~OnlineReplay();
  OnlineReplay(const OnlineReplay&) = delete;
  OnlineReplay& operator=(const OnlineReplay&) = delete;

 private:
  struct Names;
  std::unique_ptr<Names> names_;
};
