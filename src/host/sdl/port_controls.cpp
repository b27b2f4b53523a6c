// The window's own keys, its menu and the speaker's loudness.
#include "host/sdl/port_controls.h"

#include <utility>

#include "host/sdl/host_sdl_keys.h"
#include "host/sdl/port_keys.h"
#include "host/sdl/real_clock.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/settings_file.h"
#include "host/sdl/window_keys.h"
#include "host/session_core.h"
#include "host/speaker.h"
#include "machine/graph.h"

PortControls::PortControls(const PortParts& parts, PortStart start)
    : parts_(parts), settings_(std::move(start)), muted_(settings_.mute) {
  parts_.keys.SetBindings(settings_.bindings);
  parts_.session.SetHelp(HelpLines(settings_.bindings, Players(), true, true));
  ApplyVolume();
}

bool PortControls::TakeKey(const SDL_KeyboardEvent& key) {
  if (menu_.IsOpen()) {
    if (key.repeat == 0) {
      // A key in the menu: its move, or (while a binding waits) the key to bind.
      const Set1Key code = Set1KeyOf(key.keysym.scancode);
      MenuApply(menu_.Press(MenuKeyOf(key), code.code, code.extended));
    }
    return true;
  }
  const PortKey port = PortKeyOf(key);
  // A repeat is used up without acting, so holding F3 does not flip the sound back and forth; with
  // no hold, the game's own keys still pass on.
  if (key.repeat != 0) return port != PortKey::None || Holding();
  const bool wasHolding = Holding();
  switch (port) {
    // Returns past HoldBegan, since the sound neither starts nor ends a hold.
    case PortKey::Mute: ToggleMute(); return true;
    case PortKey::Menu: OpenMenu(); break;
    case PortKey::Pause: parts_.session.Hold().PauseKey(); break;
    case PortKey::Help: parts_.session.Hold().HelpKey(); break;
    case PortKey::None:
      if (!wasHolding) return false;
      if ((key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
          (key.keysym.mod & KMOD_ALT) != 0) {
        parts_.window.ToggleFullscreen();  // the window's, paused or not
        return true;
      }
      parts_.session.Hold().OtherKey();
      break;
  }
  HoldBegan(wasHolding);
  return true;
}

bool PortControls::TakePadButton(std::uint8_t button) {
  if (!menu_.IsOpen()) {
    if (button != SDL_CONTROLLER_BUTTON_LEFTSHOULDER) return false;
    const bool wasHolding = Holding();
    OpenMenu();
    HoldBegan(wasHolding);
    return true;
  }
  MenuKey k = MenuKey::Other;
  // A button the menu has no use for is still used up, but nothing is pressed.
  if (MenuKeyOfPadButton(button, k)) MenuApply(menu_.Press(k));
  return true;
}

void PortControls::PadPause() {
  const bool wasHolding = Holding();
  parts_.session.Hold().PauseKey();
  HoldBegan(wasHolding);
}

bool PortControls::Holding() const { return parts_.session.Hold().Holding() || menu_.IsOpen(); }

void PortControls::SetFocused(bool focused) {
  focused_ = focused;
  ApplyVolume();
}

const std::string& PortControls::Notice() {
  const std::string& notice = notice_.Shown(MonotonicNs() / 1'000'000);
  // Comparing with the line last shown asks for a redraw once when it appears and once when it
  // runs out, not at every call.
  if (notice != shownNotice_) {
    shownNotice_ = notice;
    parts_.window.Redraw();
  }
  return notice;
}

bool PortControls::Lays(const std::string& notice) const { return menu_.IsOpen() || !notice.empty(); }

void PortControls::Lay(std::vector<std::uint8_t>& composed, int height, const std::string& notice) const {
  menu_.Compose(composed, height);
  LayNotice(composed, height, notice);
}

void PortControls::OpenMenu() {
  PortSettings s;
  // The live state, which F3 may have changed since the start; Describe then fills in the window's
  // part before the menu opens.
  s.sound = !muted_;
  s.volume = settings_.volume;
  parts_.window.Describe(s, ScreenHeight());
  menu_.Open(s, settings_.bindings, Players());
}

void PortControls::MenuApply(MenuChange change) {
  const PortSettings& s = menu_.Settings();
  std::vector<std::pair<std::string, std::string>> values = menu_.SavedValues(change);
  switch (change) {
    case MenuChange::Sound:
      muted_ = !s.sound;
      ApplyVolume();
      break;
    case MenuChange::Volume:
      settings_.volume = s.volume;
      ApplyVolume();
      break;
    case MenuChange::Scale:
      // While fullscreen ScaleTo gives no size, so no window_size is added to the values to save.
      if (const auto size = parts_.window.ScaleTo(s.scale, ScreenHeight())) values.emplace_back("window_size", *size);
      break;
    case MenuChange::Fullscreen: parts_.window.SetFullscreen(s.fullscreen); break;
    case MenuChange::Sharp:
    case MenuChange::Aspect: parts_.window.SetShape(s.aspect, s.sharp); break;
    case MenuChange::Keys:
      // Window keys, help text and the next opening of the menu all draw on these bindings, so
      // they change together.
      settings_.bindings = menu_.Bindings();
      parts_.keys.SetBindings(settings_.bindings);
      parts_.session.SetHelp(HelpLines(settings_.bindings, Players(), true, true));
      break;
    case MenuChange::Quit: parts_.session.AskQuit(); break;
    default: break;
  }
  if (!values.empty() && !settings_.settingsPath.empty()) SaveSettingsFileOrSay(settings_.settingsPath, values);
  // ScaleTo and SetShape do not mark the window for redrawing themselves; this does it for every
  // change.
  parts_.window.Redraw();
  const std::string notice = menu_.Notice(change);
  if (!notice.empty()) Say(notice);
}

void PortControls::HoldBegan(bool wasHolding) {
  // Opening the menu over a paused game releases nothing again, as wasHolding is already true.
  if (!wasHolding && Holding()) parts_.keys.ReleaseAll();
  parts_.window.Redraw();
}

void PortControls::ToggleMute() {
  muted_ = !muted_;
  ApplyVolume();
  Say(muted_ ? "Sound off" : "Sound on");
  if (settings_.settingsPath.empty()) return;
  SaveSettingsFileOrSay(settings_.settingsPath, {{"mute", muted_ ? "1" : "0"}});
}

void PortControls::ApplyVolume() {
  // The volume setting itself is left alone: at volume 70 with muteUnfocused, losing the keyboard
  // gives 0 and regaining it gives 70 again, unless muted.
  parts_.speaker.SetVolume(muted_ || (!focused_ && settings_.muteUnfocused) ? 0 : settings_.volume);
}

void PortControls::Say(const std::string& text) {
  // Milliseconds from the same clock that Notice reads, so the line's age is measured rightly.
  notice_.Say(text, MonotonicNs() / 1'000'000);
  parts_.show();
}

int PortControls::Players() const { return parts_.session.TwoPlayers() ? 2 : 1; }
