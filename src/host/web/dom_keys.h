// The browser's physical keys (KeyboardEvent.code) as PC set 1 make codes, the grey keys behind E0,
// as the window host maps its keys. Plain C++: the native tests check the table.
#pragma once
#include <cstdint>
#include <string_view>

struct DomKey {
  std::uint8_t code = 0;  // 0: a key the PC keyboard does not have
  bool extended = false;
};

// The set 1 key of a KeyboardEvent.code such as "KeyA", "ArrowUp" or "NumpadEnter".
DomKey Set1KeyOfDomCode(std::string_view code);
