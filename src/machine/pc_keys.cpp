// The one table of the PC keyboard's keys. Adding a key is one row here (and, for the window, its
// SDL scancode in host/sdl/host_sdl_keys.cpp, which a test checks against this table).
#include "machine/pc_keys.h"

namespace {
// The table is laid out by hand.
// clang-format off
constexpr PcKey Keys[] = {
    {0x01, false, "Esc", "", false, "Escape", ""},
    {0x02, false, "", "1!", false, "Digit1", ""},
    {0x03, false, "", "2@", false, "Digit2", ""},
    {0x04, false, "", "3#", false, "Digit3", ""},
    {0x05, false, "", "4$", false, "Digit4", ""},
    {0x06, false, "", "5%", false, "Digit5", ""},
    {0x07, false, "", "6^", false, "Digit6", ""},
    {0x08, false, "", "7&", false, "Digit7", ""},
    {0x09, false, "", "8*", false, "Digit8", ""},
    {0x0A, false, "", "9(", false, "Digit9", ""},
    {0x0B, false, "", "0)", false, "Digit0", ""},
    {0x0C, false, "", "-_", false, "Minus", ""},
    {0x0D, false, "", "=+", false, "Equal", ""},
    {0x0E, false, "Backspace", "", false, "Backspace", ""},
    {0x0F, false, "Tab", "", false, "Tab", ""},
    {0x10, false, "", "qQ", false, "KeyQ", ""},
    {0x11, false, "", "wW", false, "KeyW", ""},
    {0x12, false, "", "eE", false, "KeyE", ""},
    {0x13, false, "", "rR", false, "KeyR", ""},
    {0x14, false, "", "tT", false, "KeyT", ""},
    {0x15, false, "", "yY", false, "KeyY", ""},
    {0x16, false, "", "uU", false, "KeyU", ""},
    {0x17, false, "", "iI", false, "KeyI", ""},
    {0x18, false, "", "oO", false, "KeyO", ""},
    {0x19, false, "", "pP", false, "KeyP", ""},
    {0x1A, false, "", "[{", false, "BracketLeft", ""},
    {0x1B, false, "", "]}", false, "BracketRight", ""},
    {0x1C, false, "Enter", "", false, "Enter", ""},
    {0x1D, false, "Ctrl", "", false, "ControlLeft", ""},
    {0x1E, false, "", "aA", false, "KeyA", ""},
    {0x1F, false, "", "sS", false, "KeyS", ""},
    {0x20, false, "", "dD", false, "KeyD", ""},
    {0x21, false, "", "fF", false, "KeyF", ""},
    {0x22, false, "", "gG", false, "KeyG", ""},
    {0x23, false, "", "hH", false, "KeyH", ""},
    {0x24, false, "", "jJ", false, "KeyJ", ""},
    {0x25, false, "", "kK", false, "KeyK", ""},
    {0x26, false, "", "lL", false, "KeyL", ""},
    {0x27, false, "", ";:", false, "Semicolon", ""},
    {0x28, false, "", "'\"", false, "Quote", ""},
    {0x29, false, "", "`~", false, "Backquote", ""},
    {0x2A, false, "LeftShift", "", false, "ShiftLeft", ""},
    {0x2B, false, "", "\\|", false, "Backslash", ""},
    {0x2C, false, "", "zZ", false, "KeyZ", ""},
    {0x2D, false, "", "xX", false, "KeyX", ""},
    {0x2E, false, "", "cC", false, "KeyC", ""},
    {0x2F, false, "", "vV", false, "KeyV", ""},
    {0x30, false, "", "bB", false, "KeyB", ""},
    {0x31, false, "", "nN", false, "KeyN", ""},
    {0x32, false, "", "mM", false, "KeyM", ""},
    {0x33, false, "", ",<", false, "Comma", ""},
    {0x34, false, "", ".>", false, "Period", ""},
    {0x35, false, "", "/?", false, "Slash", ""},
    {0x36, false, "RightShift", "", false, "ShiftRight", ""},
    {0x37, false, "PrintScreen", "**", true, "NumpadMultiply", "PadStar"},
    {0x38, false, "Alt", "", false, "AltLeft", ""},
    {0x39, false, "Space", "  ", false, "Space", ""},
    {0x3A, false, "CapsLock", "", false, "CapsLock", ""},
    {0x3B, false, "F1", "", false, "F1", ""},
    {0x3C, false, "F2", "", false, "F2", ""},
    {0x3D, false, "F3", "", false, "F3", ""},
    {0x3E, false, "F4", "", false, "F4", ""},
    {0x3F, false, "F5", "", false, "F5", ""},
    {0x40, false, "F6", "", false, "F6", ""},
    {0x41, false, "F7", "", false, "F7", ""},
    {0x42, false, "F8", "", false, "F8", ""},
    {0x43, false, "F9", "", false, "F9", ""},
    {0x44, false, "F10", "", false, "F10", ""},
    {0x45, false, "NumLock", "", false, "NumLock", ""},
    {0x46, false, "ScrollLock", "", false, "ScrollLock", ""},
    // The keypad with Num Lock's codes; a record names them so, a script may use them.
    {0x47, false, "PadHome", "", true, "Numpad7", ""},
    {0x48, false, "PadUp", "", true, "Numpad8", ""},
    {0x49, false, "PadPageUp", "", true, "Numpad9", ""},
    {0x4A, false, "PadMinus", "--", true, "NumpadSubtract", ""},
    {0x4B, false, "PadLeft", "", true, "Numpad4", ""},
    {0x4C, false, "PadCentre", "", true, "Numpad5", ""},
    {0x4D, false, "PadRight", "", true, "Numpad6", ""},
    {0x4E, false, "PadPlus", "++", true, "NumpadAdd", ""},
    {0x4F, false, "PadEnd", "", true, "Numpad1", ""},
    {0x50, false, "PadDown", "", true, "Numpad2", ""},
    {0x51, false, "PadPageDown", "", true, "Numpad3", ""},
    {0x52, false, "PadInsert", "", true, "Numpad0", ""},
    {0x53, false, "PadDelete", "", true, "NumpadDecimal", ""},
    {0x56, false, "Key102", "", false, "IntlBackslash", ""},
    {0x57, false, "F11", "", false, "F11", ""},
    {0x58, false, "F12", "", false, "F12", ""},
    // The grey keys: the navigation block on the codes of their keypad twins, and the second copies.
    {0x1C, true, "PadEnter", "", true, "NumpadEnter", ""},
    {0x1D, true, "RightCtrl", "", false, "ControlRight", ""},
    {0x35, true, "PadSlash", "//", true, "NumpadDivide", ""},
    {0x37, true, "GreyPrintScreen", "", false, "PrintScreen", ""},
    {0x38, true, "RightAlt", "", false, "AltRight", ""},
    {0x47, true, "Home", "", false, "Home", ""},
    {0x48, true, "Up", "", false, "ArrowUp", ""},
    {0x49, true, "PageUp", "", false, "PageUp", ""},
    {0x4B, true, "Left", "", false, "ArrowLeft", ""},
    {0x4D, true, "Right", "", false, "ArrowRight", ""},
    {0x4F, true, "End", "", false, "End", ""},
    {0x50, true, "Down", "", false, "ArrowDown", ""},
    {0x51, true, "PageDown", "", false, "PageDown", ""},
    {0x52, true, "Insert", "", false, "Insert", ""},
    {0x53, true, "Delete", "", false, "Delete", ""},
    {0x5B, true, "LeftWin", "", false, "MetaLeft", ""},
    {0x5C, true, "RightWin", "", false, "MetaRight", ""},
    {0x5D, true, "Menu", "", false, "ContextMenu", ""},
};
// clang-format on
}  // namespace

// The span views the constant table itself, so nothing is copied and both the span and pointers to
// its rows stay valid for the whole run. Row order matters to a caller that stops at its first
// match, as UsLayoutKeyOf does when it looks for the key that types a character.
std::span<const PcKey> PcKeys() { return Keys; }

// Both arguments are needed because a grey key shares its make code with another key: 0x48 without
// extended is PadUp, and with it Up. The code must come without the break bit 0x80. The release of
// A arrives as 0x9E, which matches no row, while 0x1E finds the key.
const PcKey* FindPcKey(std::uint8_t code, bool extended) {
  // The rows are searched rather than indexed because the codes have gaps and start again: 0x56
  // follows 0x53, and the grey keys begin over at 0x1C after 0x58. Each pair of code and extended
  // stands in one row, so the first match is the only one; a second row with the same pair would
  // never be returned. The loop variable must stay a reference, since the address handed back has
  // to be that of the table's row and not of a local copy.
  for (const PcKey& key : Keys)
    if (key.code == code && key.extended == extended) return &key;
  // Codes between the rows end here, such as 0x54, or 0x3B with extended set. A caller tests for
  // nullptr before it reads the row, as UsLayoutChar does when it answers 0 for such a code.
  return nullptr;
}

// The row found gives the make code and the extended flag, and a sender needs both: "ArrowUp" and
// "Numpad8" each give 0x48, but only the first is extended and so goes out behind 0xE0.
const PcKey* FindPcKeyOfDomCode(std::string_view domCode) {
  // The whole text is compared, case included, so "F1" does not match "F10" and "keya" matches
  // nothing. Script names do not count here: "Escape" finds the first row, "Esc" does not.
  // "PrintScreen" is a name of both kinds but for different rows: here it finds the grey key with
  // extended set, while as a script name it belongs to the plain 0x37 row.
  for (const PcKey& key : Keys)
    if (domCode == key.domCode) return &key;
  // A key without a row, such as "Pause", ends here, and so does an empty text, since no row
  // leaves its domCode empty.
  return nullptr;
}
