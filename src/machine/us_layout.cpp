// The US keyboard layout: characters by set 1 make code, plain and shifted, from the table of the keys.
#include "machine/us_layout.h"

#include "machine/pc_keys.h"

char UsLayoutChar(std::uint8_t code, bool shift) {
  const PcKey* key = FindPcKey(code, false);
  if (key == nullptr) return 0;
  return shift ? key->Shifted() : key->Plain();
}

std::uint8_t UsLayoutKeyOf(char ch) {
  if (ch == 0) return 0;
  for (const PcKey& key : PcKeys()) {
    if (key.extended || key.keypad) continue;  // the keypad keys are no one's first choice
    if (ch == key.Plain() || ch == key.Shifted()) return key.code;
  }
  return 0;
}

bool UsLayoutNeedsShift(char ch) {
  const std::uint8_t key = UsLayoutKeyOf(ch);
  return key != 0 && ch != UsLayoutChar(key, false);
}
