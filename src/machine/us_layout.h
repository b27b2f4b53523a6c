// The US keyboard layout as the hosts without a layout of their own type it: which character a
// set 1 key gives, plain and with Shift held. Used by ScanCodeOf, the headless host and the script reader.
#pragma once
#include <cstdint>

// The character key code types on a US keyboard (shifted when shift is true), 0 when it types none
// of its own (Enter, Esc, the arrows, the modifiers ...).
char UsLayoutChar(std::uint8_t code, bool shift);
// The key that types ch on a US keyboard, plain or shifted, 0 when no key types it.
std::uint8_t UsLayoutKeyOf(char ch);
// True when typing ch on a US keyboard needs Shift held.
bool UsLayoutNeedsShift(char ch);
