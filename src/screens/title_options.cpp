// The five options of the title screen: stepping passes for the numbers and names, toggle passes for
// the two flags. Each option is confirmed by one Enter press seen at the top of a pass.
#include <array>

#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "screens/title_parts.h"
#include "state/setting_names.h"

namespace {

bool IncreaseHeld() { return KeyDown[ScanUp] != 0 || KeyDown[ScanRight] != 0; }
bool DecreaseHeld() { return KeyDown[ScanDown] != 0 || KeyDown[ScanLeft] != 0; }
bool AnyArrowHeld() { return IncreaseHeld() || DecreaseHeld(); }

// Names indexed 1 to 3; anything else would be a fault of the caller, so it shows nothing.
std::string NameOf(const std::array<const char*, 3>& names, std::int16_t index) {
  if (index < 1 || index > 3) return "";
  return names[static_cast<std::size_t>(index - 1)];
}

// Label in grey, value in green, then forget every press made before the option came up.
void ShowOption(const char* label, std::int16_t x, std::int16_t valueX, std::int16_t y, const std::string& value) {
  DrawTextIn(Colour::LightGrey, x, y, label);
  DrawTextIn(Colour::LightGreen, valueX, y, value);
  ClearKeyHits();
}

}  // namespace

void DrawTextIn(std::int16_t colour, std::int16_t x, std::int16_t y, const std::string& text) {
  SetColor(colour);
  OutTextXY(x, y, text);
}

std::string PlayToText(std::int16_t value) { return IntToStr(value); }
std::string SpeedText(std::int16_t option) { return NameOf(SpeedNames, option); }
std::string SkillText(std::int16_t skill) { return NameOf(SkillNames, skill); }
std::string YesNoText(std::int16_t flag) { return flag != 0 ? "Yes" : "No"; }
std::string OnOffText(std::int16_t flag) { return flag != 0 ? "On" : "Off"; }

std::int16_t RunSteppingOption(const char* label, std::int16_t x, std::int16_t valueX, std::int16_t y,
                               std::int16_t value, std::int16_t low, std::int16_t high, std::uint32_t pause,
                               ValueText text) {
  ShowOption(label, x, valueX, y, text(value));
  while (KeyHit[ScanEnter] != 1) {
    const bool up = IncreaseHeld();
    const bool down = DecreaseHeld();
    if (!((up && value < high) || (down && value > low))) {
      IdlePoll();  // nothing to do: let the clock run and the keys arrive
      continue;
    }
    DrawTextIn(Colour::Black, valueX, y, text(value));
    // The arrows are read again after the erase; both held together step up and back down.
    int next = value;
    if (IncreaseHeld()) ++next;
    if (DecreaseHeld()) --next;
    // A key that changed between the two readings must not carry the value past its bound.
    if (next > high) next = high;
    if (next < low) next = low;
    value = I16(next);
    DrawTextIn(Colour::LightGreen, valueX, y, text(value));
    Wait(pause);
  }
  return value;
}

std::uint8_t RunToggleOption(const char* label, std::int16_t x, std::int16_t valueX, std::int16_t y, std::uint8_t flag,
                             ValueText text) {
  ShowOption(label, x, valueX, y, text(flag));
  while (KeyHit[ScanEnter] != 1) {
    if (!AnyArrowHeld()) {
      IdlePoll();
      continue;
    }
    DrawTextIn(Colour::Black, valueX, y, text(flag));
    if (AnyArrowHeld()) flag = flag != 0 ? 0 : 1;
    DrawTextIn(Colour::LightGreen, valueX, y, text(flag));
    Wait(OptionPause);
  }
  return flag;
}
