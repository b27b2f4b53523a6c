// The window host: the visible page scaled into a window, the speaker through the sound card, the
// physical keys as set 1 codes. Only host/sdl/ knows SDL; this header does not.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/key_bindings.h"
#include "host/sdl/window_look.h"
#include "host/session_core.h"
#include "machine/host.h"

struct SdlOptions {
  SessionSetup session;         // the script played into the window beside the live keys, and the record
  WindowLook look;              // the window's size, fullscreen and picture
  int volume = 100;             // the speaker's loudness, 0 to 100
  bool muteUnfocused = false;   // silent while another window has the keyboard
  bool pauseUnfocused = false;  // the game clock stops while another window has the keyboard
  bool mute = false;            // the speaker starts silent (F3 toggles, and the settings file keeps it)
  KeyBindings bindings;         // the player's keys for the game's keys
  std::string settingsPath;     // where a resized window and Alt+Enter's fullscreen are remembered; empty: nowhere
  std::string wavPath;          // render the speaker into this WAV file in game time; empty: none
  // An online game sits in session.layer: the window's holding the game reaches it (about every 30 ms while
  // it holds, and once when it lets go), so that the friend's game is held too and told why.
};

// Shows a short line over the window's picture (an online game's "Waiting for the other player"). Only
// for the window host; nothing for any other.
void SayOnWindow(Host& host, const std::string& text);
// Opens the window before the game does (an online host shows its room code in it while it waits for
// the friend); the game's own opening at the same height then takes it as it is. False when it cannot.
bool OpenWindowEarly(Host& host, int height);
// While the window opened early waits for the game: its events taken (a key pressed meanwhile is nobody's,
// the game has not begun) and its picture shown, waiting a millisecond at most; false once its player
// closed it.
bool KeepWindowWaiting(Host& host);

// Gives every window the host opens this icon: size x size 0xAARRGGBB pixels, kept by the caller for
// the program's life. Called once by the entry, before the game starts.
void SetSdlWindowIcon(int size, const std::uint32_t* argb);
// Makes the window host; the window itself opens at OpenDisplay. Throws ScriptError for a bad virtual
// pad file, OutputError for a record or WAV file it cannot create.
std::unique_ptr<Host> MakeSdlHost(SdlOptions options);
