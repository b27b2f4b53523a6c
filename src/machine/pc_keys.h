// The PC keyboard's keys, one table: each key's set 1 make code, whether it is a grey key (sent behind
// E0), its name in scripts and records, the characters it types on a US keyboard and the browser's
// KeyboardEvent.code for it. The US layout, the script names and the browser's keys are made from it;
// the scan-code constants and the window's keys are checked against it by the tests.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

struct PcKey {
  std::uint8_t code;
  bool extended;
  const char* scriptName;  // "": a script names the key by its character ("A", "1", ";")
  const char* chars;       // what it types on a US keyboard, plain then shifted ("aA"); "" for nothing
  bool keypad;             // a keypad key: its character is typed by another key first
  const char* domCode;     // KeyboardEvent.code, the key's place on the keyboard whatever the layout
  const char* alias;       // a second script name a script may use, or ""

  bool HasName() const { return scriptName[0] != '\0'; }
  char Plain() const { return chars[0]; }
  char Shifted() const { return chars[0] != '\0' ? chars[1] : '\0'; }
};

// Every key, in make-code order, the grey keys last.
std::span<const PcKey> PcKeys();
// The key of a make code, or nullptr for a code no key sends.
const PcKey* FindPcKey(std::uint8_t code, bool extended);
// The key a browser's KeyboardEvent.code names, or nullptr.
const PcKey* FindPcKeyOfDomCode(std::string_view domCode);
