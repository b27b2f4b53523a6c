// The typematic repeat on the game clock.
#include "script/typematic.h"

void Typematic::Press(std::uint8_t code, bool extended, std::uint32_t t) {
  // A repeat of the key already repeating does not restart the delay.
  if (active_ && key_.code == code && key_.extended == extended) return;
  active_ = true;
  key_ = RepeatKey{code, extended};
  next_ = t + DelayMs;
}

void Typematic::Release(std::uint8_t code, bool extended) {
  if (active_ && key_.code == code && key_.extended == extended) active_ = false;
}

std::optional<std::uint32_t> Typematic::NextDue() const {
  if (!active_) return std::nullopt;
  return next_;
}

RepeatKey Typematic::TakeRepeat() {
  next_ += PeriodMs;
  return key_;
}
