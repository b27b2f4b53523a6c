// The console's key reader: the translator from key bytes to characters and the type-ahead buffer
// that ReadKeyChar empties, and the text console's output.
#include "machine/console.h"

#include <cerrno>
#include <cstdio>
#include <deque>

#include "machine/clock.h"
#include "machine/pc_keys.h"

namespace {
int consoleWriteError = 0;  // the first failed write to standard output
// The type-ahead buffer holds fifteen keys, as a PC's does; a full buffer drops new keys.
constexpr std::size_t BufferKeys = 15;
struct TypedKey {
  std::uint8_t ch;
  std::uint8_t scan;  // given as the second character when ch is 0
};
std::deque<TypedKey> typeAhead;
bool scanPending = false;  // the 0 of a key without a character was taken, its scan code is next
bool prefixSeen = false;
bool numLock = false;
bool lockPrefixSeen = false;  // the lock watcher's own E0 state: it sees every byte, the translator not
bool numLockHeld = false;     // a held Num Lock repeats its make code but turns the lock over once

void PushKey(std::uint8_t ch, std::uint8_t scan) {
  if (typeAhead.size() >= BufferKeys) return;
  typeAhead.push_back(TypedKey{ch, scan});
}

bool IsModifier(std::uint8_t code) {
  return code == 0x1D || code == 0x2A || code == 0x36 || code == 0x38 || code == 0x3A || code == 0x45 || code == 0x46;
}

// Keys whose character comes as a typed-character event from the host's layout.
bool TypesItsOwnCharacter(std::uint8_t code, bool extended) {
  if (const PcKey* key = FindPcKey(code, extended); key != nullptr && key->Plain() != 0) return true;
  return !extended && numLock && code >= 0x47 && code <= 0x53;  // the keypad types digits with Num Lock on
}
}  // namespace

void ConsoleKeyByte(std::uint8_t byte) {
  if (byte == 0xE0) {
    prefixSeen = true;
    return;
  }
  const bool extended = prefixSeen;
  prefixSeen = false;
  if (byte >= 0x80) return;  // releases type nothing
  if (IsModifier(byte) || TypesItsOwnCharacter(byte, extended)) return;
  // Print Screen and the system keys type nothing; the 102nd key is the window's business.
  if ((extended && (byte == 0x37 || byte >= 0x5B)) || (!extended && byte == 0x56)) return;
  switch (byte) {
    case 0x1C: PushKey(13, 0x1C); return;
    case 0x0E: PushKey(8, 0x0E); return;
    case 0x01: PushKey(27, 0x01); return;
    case 0x0F: PushKey(9, 0x0F); return;
    default: PushKey(0, byte); return;
  }
}

void ConsoleTypedChar(std::uint8_t ch) {
  if (ch == 0) return;
  PushKey(ch, 0);
}

void ConsoleSetNumLock(bool on) {
  numLock = on;
  numLockHeld = false;
  lockPrefixSeen = false;
}

void ConsoleLockByte(std::uint8_t byte) {
  if (byte == 0xE0) {
    lockPrefixSeen = true;
    return;
  }
  const bool extended = lockPrefixSeen;
  lockPrefixSeen = false;
  if (extended || (byte & 0x7Fu) != 0x45) return;  // E0 45 is the second half of Pause
  if (byte == 0xC5) {
    numLockHeld = false;
    return;
  }
  if (!numLockHeld) numLock = !numLock;
  numLockHeld = true;
}

bool ConsoleKeyPressed() { return !typeAhead.empty(); }

char ReadKeyChar() {
  while (typeAhead.empty()) IdlePoll();
  const TypedKey key = typeAhead.front();
  if (key.ch == 0 && !scanPending) {
    scanPending = true;  // the key stays in the buffer until its scan code is taken too
    return 0;
  }
  typeAhead.pop_front();
  if (scanPending) {
    scanPending = false;
    return static_cast<char>(key.scan);
  }
  return static_cast<char>(key.ch);
}

void ClearTypeAhead() {
  typeAhead.clear();
  scanPending = false;
  prefixSeen = false;
}

void ConsoleWriteLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  errno = 0;
  if (std::fflush(stdout) != 0 && consoleWriteError == 0) consoleWriteError = errno != 0 ? errno : EIO;
}

int ConsoleWriteError() { return consoleWriteError; }
