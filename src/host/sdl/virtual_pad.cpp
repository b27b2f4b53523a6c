// The window checks' gamepad: SDL's virtual joystick driven from a file on the game clock.
#include "host/sdl/virtual_pad.h"

#include <cstdlib>
#include <sstream>

#include "machine/files.h"

#include "machine/numbers.h"
#include "machine/printable.h"
#include "script/script_reader.h"

namespace {
// Turns timed text lines into steps and plays them into an SDL virtual joystick as the game clock
// advances. VirtualPads::Read loads and checks the text, Open builds a VirtualPad from the kept
// copy, and Play runs the steps that have come due. Parsing touches no device: the joystick
// appears only when an attach step plays. Each pad keeps its place in its steps, so time passed to
// Play is expected to move forward.
int ButtonByName(const std::string& name) {
  const struct {
    const char* name;
    int button;
  } buttons[] = {{"a", SDL_CONTROLLER_BUTTON_A},
                 {"b", SDL_CONTROLLER_BUTTON_B},
                 {"x", SDL_CONTROLLER_BUTTON_X},
                 {"y", SDL_CONTROLLER_BUTTON_Y},
                 {"back", SDL_CONTROLLER_BUTTON_BACK},
                 {"start", SDL_CONTROLLER_BUTTON_START},
                 {"guide", SDL_CONTROLLER_BUTTON_GUIDE},
                 {"dpup", SDL_CONTROLLER_BUTTON_DPAD_UP},
                 {"dpdown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                 {"dpleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                 {"dpright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                 {"leftshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER}};
  for (const auto& b : buttons)
    if (name == b.name) return b.button;
  // No button has this number, so the constructor can tell an unknown name by its sign.
  return -1;
}
}  // namespace

VirtualPad::VirtualPad(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream line(raw.substr(0, raw.find('#')));
    std::string msWord, verb, arg, value;
    // Blank and comment-only lines make no step, but they have been counted, so complaints still
    // give the file's own line number.
    if (!(line >> msWord)) continue;
    // Words the line lacks stay empty and fail in the branch that needs them; words past the
    // fourth are not looked at.
    line >> verb >> arg >> value;
    const std::string where = PrintablePath(name) + ":" + std::to_string(lineNo) + ": ";
    std::uint64_t ms = 0;
    if (!ParseDecimal(msWord, 0x7FFFFFFFu, ms)) throw ScriptError(where + "expected a time in milliseconds");
    Step step{static_cast<std::uint32_t>(ms), Step::Kind::Attach, 0, 0};
    if (verb == "attach") {
      step.kind = Step::Kind::Attach;
    } else if (verb == "detach") {
      step.kind = Step::Kind::Detach;
    } else if (verb == "press" || verb == "release") {
      step.kind = Step::Kind::Button;
      step.index = ButtonByName(arg);
      step.value = verb == "press" ? 1 : 0;
      if (step.index < 0) throw ScriptError(where + "unknown button \"" + Printable(arg) + "\"");
    } else if (verb == "axis") {
      step.kind = Step::Kind::Axis;
      step.index = arg == "leftx" ? SDL_CONTROLLER_AXIS_LEFTX : arg == "lefty" ? SDL_CONTROLLER_AXIS_LEFTY : -1;
      // The sign is taken off first because the magnitude is parsed unsigned: "-200" gives
      // negative and 200, stored as -200.
      const bool negative = !value.empty() && value[0] == '-';
      std::uint64_t magnitude = 0;
      if (step.index < 0 || !ParseDecimal(negative ? value.substr(1) : value, 32767, magnitude))
        throw ScriptError(where + "expected axis leftx|lefty -32767..32767");
      step.value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    } else {
      throw ScriptError(where + "unknown verb \"" + Printable(verb) + "\"");
    }
    steps_.push_back(step);
  }
}

void VirtualPad::Play(std::uint32_t nowMs) {
  // Steps run in file order, not sorted by time: with 200 written above 100, Play(150) runs
  // neither, and Play(200) runs both.
  for (; next_ < steps_.size() && steps_[next_].ms <= nowMs; ++next_) {
    const Step& step = steps_[next_];
    switch (step.kind) {
      case Step::Kind::Attach:
        // A second attach without a detach keeps the present device, so its index is not lost.
        if (device_ >= 0) break;
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
        break;
      case Step::Kind::Detach:
        // The handle is closed before its device goes; clearing both lets a later attach step plug
        // in anew.
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        joystick_ = nullptr;
        device_ = -1;
        break;
      case Step::Kind::Button:
        // With no joystick open the step is passed over for good, not saved for the next attach.
        if (joystick_ != nullptr) SDL_JoystickSetVirtualButton(joystick_, step.index, static_cast<Uint8>(step.value));
        break;
      case Step::Kind::Axis:
        if (joystick_ != nullptr) SDL_JoystickSetVirtualAxis(joystick_, step.index, static_cast<Sint16>(step.value));
        break;
    }
    // Each step becomes its event now: a press and its release due together must not cancel out.
    SDL_JoystickUpdate();
  }
}

// Unplugs a pad whose file ended without a detach, or whose window closed midway.
VirtualPad::~VirtualPad() {
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

void VirtualPads::Read() {
  for (std::size_t i = 0; i < pads_.size(); ++i) {
    const char* padFile = std::getenv(i == 0 ? "RIMBLAZE_VIRTUAL_PAD" : "RIMBLAZE_VIRTUAL_PAD2");
    if (padFile == nullptr || padFile[0] == '\0') continue;
    std::string text;
    bool opened = false;
    // Bounded like a script: an endless file (/dev/zero) is read one byte past the limit and refused.
    if (ReadWholeFile(padFile, text, opened, LongestScript + 1) != 0)
      throw ScriptError("cannot read " + PrintablePath(padFile));
    if (text.size() > LongestScript)
      throw ScriptError("virtual pad " + PrintablePath(padFile) + " is longer than " +
                        std::to_string(LongestScript >> 20) + " MB");
    text_[i] = text;
    name_[i] = padFile;
    VirtualPad check(text, padFile);  // a bad line is reported now, before any window opens
  }
}

// Each opening starts again from the first step, so the first Play runs everything already due at
// once. An empty text gets no pad.
void VirtualPads::Open() {
  for (std::size_t i = 0; i < pads_.size(); ++i)
    if (!text_[i].empty()) pads_[i].emplace(text_[i], name_[i]);
}

// Destroying a pad unplugs it; the text stays for another Open.
void VirtualPads::Close() {
  for (auto& pad : pads_) pad.reset();
}

// When both pads have steps due, the first pad's all run before the second's.
void VirtualPads::Play(std::uint32_t nowMs) {
  for (auto& pad : pads_)
    if (pad) pad->Play(nowMs);
}
