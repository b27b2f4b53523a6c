// The host seam: the narrow thing underneath the emulated machine (src/machine). The machine keeps the pages, the
// palette, the speaker frequency and the type-ahead buffer itself; a host only shows a page,
// hands over key events, sleeps, drives the speaker and says whether the window was closed.
// Two hosts exist: the SDL window (host_sdl) and the headless one (host_headless).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// One key event as the host saw it, already in PC terms.
struct HostEvent {
  enum class Kind : std::uint8_t { Make, Break, Char };
  Kind kind = Kind::Make;
  std::uint8_t code = 0;  // Make/Break: set 1 make code, 0 to 127
  bool extended = false;  // Make/Break: a grey key, sent behind the E0 prefix
  std::uint8_t ch = 0;    // Char: a typed character as the player's layout types it
};

class Host {
 public:
  virtual ~Host() = default;
  // Opens the display for a mode of the given height; false when it cannot be opened.
  virtual bool OpenDisplay(int height) = 0;
  // Closes the display (graphics mode left).
  virtual void CloseDisplay() = 0;
  // Shows the visible page (read through graph.h) now or at the next chance.
  virtual void Present() = 0;
  // Lets game time run from nowMs to untilMs: the SDL host sleeps that long (absolute deadlines), pumping
  // events and presenting; the headless host returns at once.
  virtual void Advance(std::uint32_t nowMs, std::uint32_t untilMs) = 0;
  // Appends the events due at game time nowMs, in order.
  virtual void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) = 0;
  // Sets the speaker at game time nowMs: a square wave of hz, or silence for 0.
  virtual void SetSpeaker(std::uint32_t nowMs, double hz) = 0;
  // True once the window was closed, the script ran out, or SIGINT/SIGTERM/SIGHUP arrived.
  virtual bool QuitRequested() = 0;
  // Called at program end (any path) to flush recordings, WAV and the like.
  virtual void Finish(std::uint32_t nowMs) = 0;
};

// The host in use; set once by the shell before InitGraph.
void SetHost(std::unique_ptr<Host> host);
Host* CurrentHost();

// Ends the program at once when the host's display is gone for good or will not answer (called by the
// host, with no call into the window system after it): the shell's routine set with SetLostDisplayEnd
// closes what it can, then the process exits with code 1. why is the line's reason ("the connection to
// the display was lost").
[[noreturn]] void EndForLostDisplay(const char* why);
// The same end for a caller that already tried ClaimTheEnd: claimed says whether it got it (unclaimed, the
// outputs are another's to close, and the process only exits).
[[noreturn]] void EndWithoutTheDisplay(bool claimed, const char* why);
// The shell's part of that end: one line on stderr naming why, the exit procedures, the outputs closed.
void SetLostDisplayEnd(void (*end)(const char* why));
// True for the one caller that gets to close the run's outputs (the run's own end, or the end without the
// display from the window host's watch); false once another has it. ReleaseTheEnd hands it back for the
// next run in the same process.
bool ClaimTheEnd();
void ReleaseTheEnd();
// A routine the quit signals' handler calls after noting the signal (async-signal-safe, as a handler
// must be): the window host watches with it for a display that no longer answers.
void SetQuitSignalHook(void (*hook)());

// Makes SIGINT, SIGTERM and SIGHUP ask the host to quit, so the program ends in order from any screen.
void InstallQuitSignals();
// True once SIGINT, SIGTERM or SIGHUP arrived.
bool QuitSignalled();
