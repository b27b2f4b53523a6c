// A gamepad made of SDL's virtual joystick, played from a file on the game clock: the window checks
// plug it in, press its buttons, tilt its stick and pull it out again, and the game sees what a real
// pad would send. Only the checks use it, through RIMBLAZE_VIRTUAL_PAD=FILE (and RIMBLAZE_VIRTUAL_PAD2=FILE
// for a second pad, for the two-player checks). Lines of the file:
//   <ms> attach | detach | press <button> | release <button> | axis leftx|lefty <value>
// with buttons a b x y back start guide dpup dpdown dpleft dpright leftshoulder. Throws ScriptError for a bad line.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class VirtualPad {
 public:
  VirtualPad(const std::string& text, const std::string& name);
  // Does what is due by game time nowMs, each step's event queued at once.
  void Play(std::uint32_t nowMs);
  bool Empty() const { return steps_.empty(); }
  ~VirtualPad();

 private:
  struct Step {
    std::uint32_t ms;
    enum class Kind : std::uint8_t { Attach, Detach, Button, Axis } kind;
    int index;  // button or axis
    int value;  // 0/1 for a button, -32768 .. 32767 for an axis
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int device_ = -1;  // the virtual joystick's device index while attached
  SDL_Joystick* joystick_ = nullptr;
};

// The checks' virtual pads named by RIMBLAZE_VIRTUAL_PAD and RIMBLAZE_VIRTUAL_PAD2, read (and checked) when
// the host is made, plugged in when the window opens; none until Read.
class VirtualPads {
 public:
  // Reads the files the variables name; throws ScriptError for one that cannot be read or has a bad line.
  void Read();
  // Plugs in a pad for each file (the window opened).
  void Open();
  // Pulls them out (the window closed).
  void Close();
  // Does what is due by game time nowMs on each.
  void Play(std::uint32_t nowMs);
  bool AnyOpen() const { return pads_[0].has_value() || pads_[1].has_value(); }

 private:
  std::array<std::string, 2> text_, name_;
  std::array<std::optional<VirtualPad>, 2> pads_;
};
