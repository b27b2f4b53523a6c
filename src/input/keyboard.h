// The keyboard hook: per-key held and hit tables filled from every set 1 byte, the Ctrl-Break hook,
// the scan-code constants and the character-to-scan-code map.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// 1 while the key is held; indexed by set 1 make code.
extern std::array<std::uint8_t, 128> KeyDown;
// 1 once the key's make code arrived since the last ClearKeyHits or InstallKeyboard.
extern std::array<std::uint8_t, 128> KeyHit;
// KeyHit with the grey keys apart: entry code for a key sent alone, entry GreyKey + code for one sent
// behind E0. In KeyHit the left and the right Ctrl share one entry; two players at one keyboard need
// them told apart. Set and cleared together with KeyHit.
inline constexpr std::size_t GreyKey = 128;
extern std::array<std::uint8_t, 256> KeyHitApart;

inline constexpr std::uint8_t ScanEsc = 0x01, ScanBackspace = 0x0E, ScanTab = 0x0F, ScanEnter = 0x1C, ScanCtrl = 0x1D,
                              ScanLeftShift = 0x2A, ScanRightShift = 0x36, ScanPrintScreen = 0x37, ScanAlt = 0x38,
                              ScanCapsLock = 0x3A, ScanF1 = 0x3B, ScanF2 = 0x3C, ScanF3 = 0x3D, ScanF4 = 0x3E,
                              ScanF5 = 0x3F, ScanF6 = 0x40, ScanF7 = 0x41, ScanF8 = 0x42, ScanF9 = 0x43, ScanF10 = 0x44,
                              ScanNumLock = 0x45, ScanScrollLock = 0x46, ScanHome = 0x47, ScanUp = 0x48,
                              ScanPageUp = 0x49, ScanPadMinus = 0x4A, ScanLeft = 0x4B, ScanPadCentre = 0x4C,
                              ScanRight = 0x4D, ScanPadPlus = 0x4E, ScanEnd = 0x4F, ScanDown = 0x50,
                              ScanPageDown = 0x51, ScanInsert = 0x52, ScanDelete = 0x53, ScanF11 = 0x57, ScanF12 = 0x58;
// The letter keys the second player runs with.
inline constexpr std::uint8_t ScanW = 0x11, ScanA = 0x1E, ScanS = 0x1F, ScanD = 0x20;

// Clears both tables and routes every key byte to KeyboardHandler; called at start-up and after each prompt.
void InstallKeyboard();
// Routes key bytes back to the console; the tables keep their last contents.
void RemoveKeyboard();
// Clears all 128 KeyHit entries in ascending order, and KeyHitApart; KeyDown is not touched.
void ClearKeyHits();
// Makes Ctrl-Break do nothing; installed at start-up after the keyboard hook.
void InstallBreak();
// Puts the previous Ctrl-Break behaviour back; at shutdown.
void RemoveBreak();
// True while the matching hook is installed.
bool KeyboardInstalled();
bool BreakInstalled();
// The make code of the US-layout key that types ch (letters either case), 0 when no key does.
std::uint8_t ScanCodeOf(char ch);
// Handles one byte from the keyboard line: a make code sets KeyDown and KeyHit, a break code clears KeyDown;
// a make code after an E0 prefix sets the grey half of KeyHitApart, any other the plain half.
void KeyboardHandler(std::uint8_t byte);
