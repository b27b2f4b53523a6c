// The host seam: the narrow thing underneath the emulated machine. The machine keeps the pages, the
// palette, the speaker frequency and the type-ahead buffer itself; a host only shows a page, hands
// over key events, sleeps, drives the speaker and says whether the window was closed. Three hosts
// implement it: the SDL window (host/sdl), the headless one (host/headless) and the browser's (host/web).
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
  // Lets game time run from nowMs to untilMs: the SDL host sleeps that long (absolute deadlines), pumping
  // events and showing the visible page; the headless host returns at once.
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
