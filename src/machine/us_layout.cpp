// The US keyboard layout: characters by set 1 make code, plain and shifted.
#include "machine/us_layout.h"

namespace {
struct Row {
  std::uint8_t first;
  const char* plain;
  const char* shifted;
};
// Each row lists its keys in make-code order.
constexpr Row rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x37, "*", "*"},
    {0x39, " ", " "},
    {0x4A, "-", "-"},
    {0x4E, "+", "+"},
};
}  // namespace

char UsLayoutChar(std::uint8_t code, bool shift) {
  for (const Row& row : rows) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      if (code == row.first + i) return shift ? row.shifted[i] : row.plain[i];
    }
  }
  return 0;
}

std::uint8_t UsLayoutKeyOf(char ch) {
  if (ch == 0) return 0;
  for (const Row& row : rows) {
    if (row.first == 0x37 || row.first >= 0x4A) continue;  // the keypad keys are no one's first choice
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      if (ch == row.plain[i] || ch == row.shifted[i]) return static_cast<std::uint8_t>(row.first + i);
    }
  }
  return 0;
}

bool UsLayoutNeedsShift(char ch) {
  const std::uint8_t key = UsLayoutKeyOf(ch);
  return key != 0 && ch != UsLayoutChar(key, false);
}
