// The keyboard's typematic repeat on the game clock: the key pressed last and still held sends its
// make code again 500 ms after the press and then every 92 ms. Both hosts use it, so a recorded
// session (presses and releases only) repeats the same way when replayed.
#pragma once
#include <cstdint>
#include <optional>

struct RepeatKey {
  std::uint8_t code = 0;
  bool extended = false;
};

class Typematic {
 public:
  static constexpr std::uint32_t DelayMs = 500;
  static constexpr std::uint32_t PeriodMs = 92;
  // A key went down at game time t: it becomes the repeating key.
  void Press(std::uint8_t code, bool extended, std::uint32_t t);
  // A key came up: the repeat stops when it was the repeating key.
  void Release(std::uint8_t code, bool extended);
  // The game time of the next repeat, if a key repeats.
  std::optional<std::uint32_t> NextDue() const;
  // Takes the repeat that is due next and schedules the one after it.
  RepeatKey TakeRepeat();

 private:
  bool active_ = false;
  RepeatKey key_;
  std::uint32_t next_ = 0;
};
