// The running session every host shares: the key feed (script, live keys and repeats), the record, the
// pause and the help, the quit bookkeeping, the shot sink and the frame with the overlay laid over it.
// A host keeps only what is its own (the window or the page, the sound, the pacing of the clock) and
// hands the core its live keys through a KeySource. The session is started in program/session.h.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/key_source.h"
#include "host/overlay.h"
#include "machine/host.h"
#include "machine/output_file.h"
#include "script/key_event.h"
#include "script/key_feed.h"
#include "script/recorder.h"

// The session as the program parsed it: the same for every host.
struct SessionSetup {
  std::vector<ScriptEvent> script;  // the script's events, parsed once by the program
  bool scripted = false;            // a script was given, even one without events
  bool quitWhenScriptEnds = true;   // a script that has run out ends the session
  bool recorded = false;            // the session is recorded (--record in the window, always in the page)
  std::string recordPath;           // the record's file; empty: the lines go to the host's sink
  std::uint32_t recordSeed = 0;     // the random stream's seed, named in the record so that it replays
  bool twoPlayers = false;          // a two-player session, named in the record so that it replays so
  // A layer over the live keys (an online game): it takes the host's keys (headless: the script's, as the
  // player's hands, which then never reach the feed by themselves) and gives the session both sides'.
  std::shared_ptr<KeyLayer> layer;
};

// What the host gives the core.
struct SessionHooks {
  std::function<void(const std::string& file)> shot;         // a script's shot: the visible page into file
  std::function<void(const std::string& line)> recordLines;  // the record's lines, when it has no file
  KeySource* liveKeys = nullptr;                             // the host's live keys; nullptr for none
  std::function<void()> idle;                                // while the live keys are not in yet
};

class SessionCore {
 public:
  // Opens the record's file (throws OutputError when it cannot be created) and starts the record.
  SessionCore(SessionSetup setup, SessionHooks hooks);
  ~SessionCore();
  SessionCore(const SessionCore&) = delete;
  SessionCore& operator=(const SessionCore&) = delete;

  // The host's TakeEvents: the live keys up to nowMs recorded and fed, then the keys due at nowMs.
  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out);
  // The host's QuitRequested: true once the session was asked to end and the record says so.
  bool QuitRequested() const { return quit_; }
  // Asks the session to end at its next step (the window closed, the menu's quit).
  void AskQuit() { quitPending_ = true; }
  // True once anything asked the session to end, taken or not yet.
  bool QuitPending() const { return quitPending_; }
  // Ends the record at nowMs and closes its file; false when the session was finished already.
  bool Finish(std::uint32_t nowMs);
  // The host's Advance from nowMs to untilMs, after its own pacing: the layer's pace, if there is one.
  void Pace(std::uint32_t nowMs, std::uint32_t untilMs);
  // The host holds the game (why: 1 paused, 2 the help or the menu, 3 away) or lets it go (0): told to the layer.
  void Held(int why);
  // True when a layer (an online game) sits over the live keys.
  bool Layered() const { return setup_.layer != nullptr; }
  // How the host shows a layer's line over its picture ("" takes it away); before the first step. A host
  // that shows no picture gives none.
  void SetSay(std::function<void(const std::string& line)> say) { say_ = std::move(say); }

  // True for a session of two players.
  bool TwoPlayers() const { return setup_.twoPlayers; }
  // The pause and the help the host's keys work.
  PauseAndHelp& Hold() { return hold_; }
  const PauseAndHelp& Hold() const { return hold_; }
  // The help's lines, as the host's bindings give them.
  void SetHelp(std::vector<HelpLine> help) { help_ = std::move(help); }
  // The frame to show for page (640 values a row, height rows): the page itself, or a copy of it with the
  // pause or the help laid over it, and whatever lay adds when hostLays says the host has something to show.
  const std::uint8_t* Frame(const std::uint8_t* page, int height, bool hostLays = false,
                            const std::function<void(std::vector<std::uint8_t>&)>& lay = {});

 private:
  // The script as the player's hands, for a layer over a host without keys of its own.
  class ScriptHands;
  // Hands the layer its parts, once, before its first call.
  void AttachLayer();

  SessionSetup setup_;
  SessionHooks hooks_;
  std::unique_ptr<ScriptHands> hands_;
  KeySource* source_ = nullptr;  // where the step's live keys come from: the host's, or the layer
  KeyFeed feed_;
  OutputFile recordFile_;
  Recorder recorder_;
  PauseAndHelp hold_;
  std::vector<HelpLine> help_;
  std::vector<std::uint8_t> composed_;  // the shown frame with the overlay laid over it
  std::vector<ScriptEvent> live_;       // the live keys of one step
  bool quitPending_ = false;
  bool quit_ = false;
  bool finished_ = false;
  std::function<void(const std::string&)> say_;
  bool started_ = false;   // the first step was taken
  bool attached_ = false;  // the layer has its parts
};
