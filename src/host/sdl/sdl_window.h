// The game's window: opened at a size by its scale or as the player left it, fullscreen or not, the frame
// shown in it through the presenter, its size and fullscreen remembered in the settings file.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/sdl/window_look.h"
#include "host/sdl/window_presenter.h"

struct PortSettings;

class SdlWindow {
 public:
  // settingsPath: where a resized window and a fullscreen toggled are remembered; empty: nowhere.
  SdlWindow(const WindowLook& look, std::string settingsPath) : look_(look), settingsPath_(std::move(settingsPath)) {}
  // The icon every window gets: size x size 0xAARRGGBB pixels, kept by the caller for the program's life.
  static void SetIcon(int size, const std::uint32_t* argb);

  // Starts SDL's video (its hints set); false, with one line on stderr, when there is no display to open.
  bool StartVideo();
  // Opens the window for a mode of height rows; false, with one line on stderr and the video stopped,
  // when it cannot be opened.
  bool Open(int height);
  // Writes the window as the player left it into the settings file: its size once resized, and the
  // fullscreen state once Alt+Enter changed it. Nothing is written when neither happened.
  void Remember();
  // Closes the window and stops the video.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Handle() const { return window_; }

  // The whole window is to be drawn again at the next Show (exposed, resized, an overlay came or went).
  void Redraw() { dirty_ = true; }
  bool Dirty() const { return dirty_; }
  // True when there is anything to show: a redraw asked, or the game drew since the last look.
  bool Changed();
  // Shows frame (640 values a row, height rows) where it changed, or whole after Redraw.
  void Show(const std::uint8_t* frame, int height);

  // A size the window system reports: taken as the player's when it is neither fullscreen's nor one the
  // window passes through on its way in or out of it.
  void SizeChanged(int w, int h);
  // Alt+Enter: fullscreen entered or left, and remembered at the end.
  void ToggleFullscreen();
  // The menu's fullscreen, saved by the menu itself.
  void SetFullscreen(bool on);
  // The menu's scale: the window resized to it (not while fullscreen); the "window_size" to save, if any.
  std::optional<std::string> ScaleTo(int scale, int height);
  // The menu's picture settings, from the next frame on.
  void SetShape(bool aspect, bool sharp);
  bool Aspect() const { return look_.aspect; }
  // What the menu shows of the window: the scale, the largest that fits, fullscreen, sharp, aspect.
  void Describe(PortSettings& s, int height) const;

 private:
  static int FittingScale(int height);
  static bool FitsTheDesktop(int w, int h);
  static bool OnlyAnInvisibleDisplay();
  int WindowScale(int height) const;

  WindowLook look_;
  std::string settingsPath_;
  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
  bool dirty_ = true;
  std::uint32_t lookedAtChange_ = 0;
  bool fullscreen_ = false;
  bool fullscreenToggled_ = false;
  std::int64_t fullscreenChangedNs_ = 0;
  int openedW_ = 0, openedH_ = 0, windowW_ = 0, windowH_ = 0;
};
