// The keyboard hook: the held and hit tables kept from every set 1 byte on the keyboard line,
// the Ctrl-Break hook, and the map from a typed character to the key that types it.
#include "input/keyboard.h"

#include "machine/console.h"
#include "machine/keyboard_line.h"
#include "machine/runtime.h"
#include "machine/us_layout.h"

std::array<std::uint8_t, 128> KeyDown{};
std::array<std::uint8_t, 128> KeyHit{};
std::array<std::uint8_t, 256> KeyHitApart{};

namespace {
bool keyboardInstalled = false;
bool breakInstalled = false;
bool exitProcAdded = false;
KeyByteHandler savedKeyboardHandler = nullptr;
bool afterGreyPrefix = false;  // the last byte was E0: the next one is a grey key's
constexpr std::uint8_t GreyPrefix = 0xE0;

// Puts both hooks back on every way out of the program, a run-time stop included.
void RemoveHooksAtExit() {
  exitProcAdded = false;  // a later install (a test's next run) registers it again
  if (keyboardInstalled) RemoveKeyboard();
  if (breakInstalled) RemoveBreak();
}

void EnsureExitProc() {
  if (exitProcAdded) return;
  exitProcAdded = true;
  AddExitProc(RemoveHooksAtExit);
}
}  // namespace

void KeyboardHandler(std::uint8_t byte) {
  // A break code is the make code plus 80h, so the key's own entry is cleared; the E0 prefix
  // (also 80h or more) clears entry 60h, which no key uses.
  const std::size_t index = byte & 0x7Fu;
  if (byte < 0x80) {
    KeyDown[index] = 1;
    KeyHit[index] = 1;
  } else {
    KeyDown[index] = 0;
  }
  if (byte == GreyPrefix) {
    afterGreyPrefix = true;
  } else {
    if (byte < 0x80) KeyHitApart[index + (afterGreyPrefix ? GreyKey : 0)] = 1;
    afterGreyPrefix = false;
  }
  // Nothing is passed on to the console, and whatever its type-ahead buffer still held is dropped:
  // a prompt after play waits for a fresh key.
  ClearTypeAhead();
}

void InstallKeyboard() {
  KeyDown.fill(0);
  KeyHit.fill(0);
  KeyHitApart.fill(0);
  afterGreyPrefix = false;
  if (keyboardInstalled) return;  // a second install would save our own handler as the old one
  EnsureExitProc();
  savedKeyboardHandler = CurrentKeyByteHandler();
  SetKeyByteHandler(KeyboardHandler);
  keyboardInstalled = true;
}

void RemoveKeyboard() {
  if (!keyboardInstalled) return;
  SetKeyByteHandler(savedKeyboardHandler);
  savedKeyboardHandler = nullptr;
  keyboardInstalled = false;
}

void ClearKeyHits() {
  for (auto& hit : KeyHit) hit = 0;
  KeyHitApart.fill(0);
}

// Ctrl-Break reaches nothing on this machine: the keyboard line never raises it, so the hook
// only records that the game asked for it, and the exit proc takes it out again.
void InstallBreak() {
  EnsureExitProc();
  breakInstalled = true;
}

void RemoveBreak() { breakInstalled = false; }

bool KeyboardInstalled() { return keyboardInstalled; }
bool BreakInstalled() { return breakInstalled; }

// The make codes of the US layout, a shifted symbol giving the code of the key that carries it.
std::uint8_t ScanCodeOf(char ch) { return UsLayoutKeyOf(ch); }
