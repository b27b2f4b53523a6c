// The one table of the PC keyboard's keys. Adding a key is one row here (and, for the window, its
// SDL scancode in host/sdl/host_sdl_keys.cpp, which a test checks against this table).
#include "machine/pc_keys.h"

namespace {
// The table is laid out by hand.
// clang-format off
constexpr PcKey Keys[] = {
    {0x01, false, "Esc", 0, 0, false, "Escape", nullptr},
    {0x02, false, nullptr, '1', '!', false, "Digit1", nullptr},
    {0x03, false, nullptr, '2', '@', false, "Digit2", nullptr},
    {0x04, false, nullptr, '3', '#', false, "Digit3", nullptr},
    {0x05, false, nullptr, '4', '$', false, "Digit4", nullptr},
    {0x06, false, nullptr, '5', '%', false, "Digit5", nullptr},
    {0x07, false, nullptr, '6', '^', false, "Digit6", nullptr},
    {0x08, false, nullptr, '7', '&', false, "Digit7", nullptr},
    {0x09, false, nullptr, '8', '*', false, "Digit8", nullptr},
    {0x0A, false, nullptr, '9', '(', false, "Digit9", nullptr},
    {0x0B, false, nullptr, '0', ')', false, "Digit0", nullptr},
    {0x0C, false, nullptr, '-', '_', false, "Minus", nullptr},
    {0x0D, false, nullptr, '=', '+', false, "Equal", nullptr},
    {0x0E, false, "Backspace", 0, 0, false, "Backspace", nullptr},
    {0x0F, false, "Tab", 0, 0, false, "Tab", nullptr},
    {0x10, false, nullptr, 'q', 'Q', false, "KeyQ", nullptr},
    {0x11, false, nullptr, 'w', 'W', false, "KeyW", nullptr},
    {0x12, false, nullptr, 'e', 'E', false, "KeyE", nullptr},
    {0x13, false, nullptr, 'r', 'R', false, "KeyR", nullptr},
    {0x14, false, nullptr, 't', 'T', false, "KeyT", nullptr},
    {0x15, false, nullptr, 'y', 'Y', false, "KeyY", nullptr},
    {0x16, false, nullptr, 'u', 'U', false, "KeyU", nullptr},
    {0x17, false, nullptr, 'i', 'I', false, "KeyI", nullptr},
    {0x18, false, nullptr, 'o', 'O', false, "KeyO", nullptr},
    {0x19, false, nullptr, 'p', 'P', false, "KeyP", nullptr},
    {0x1A, false, nullptr, '[', '{', false, "BracketLeft", nullptr},
    {0x1B, false, nullptr, ']', '}', false, "BracketRight", nullptr},
    {0x1C, false, "Enter", 0, 0, false, "Enter", nullptr},
    {0x1D, false, "Ctrl", 0, 0, false, "ControlLeft", nullptr},
    {0x1E, false, nullptr, 'a', 'A', false, "KeyA", nullptr},
    {0x1F, false, nullptr, 's', 'S', false, "KeyS", nullptr},
    {0x20, false, nullptr, 'd', 'D', false, "KeyD", nullptr},
    {0x21, false, nullptr, 'f', 'F', false, "KeyF", nullptr},
    {0x22, false, nullptr, 'g', 'G', false, "KeyG", nullptr},
    {0x23, false, nullptr, 'h', 'H', false, "KeyH", nullptr},
    {0x24, false, nullptr, 'j', 'J', false, "KeyJ", nullptr},
    {0x25, false, nullptr, 'k', 'K', false, "KeyK", nullptr},
    {0x26, false, nullptr, 'l', 'L', false, "KeyL", nullptr},
    {0x27, false, nullptr, ';', ':', false, "Semicolon", nullptr},
    {0x28, false, nullptr, '\'', '"', false, "Quote", nullptr},
    {0x29, false, nullptr, '`', '~', false, "Backquote", nullptr},
    {0x2A, false, "LeftShift", 0, 0, false, "ShiftLeft", nullptr},
    {0x2B, false, nullptr, '\\', '|', false, "Backslash", nullptr},
    {0x2C, false, nullptr, 'z', 'Z', false, "KeyZ", nullptr},
    {0x2D, false, nullptr, 'x', 'X', false, "KeyX", nullptr},
    {0x2E, false, nullptr, 'c', 'C', false, "KeyC", nullptr},
    {0x2F, false, nullptr, 'v', 'V', false, "KeyV", nullptr},
    {0x30, false, nullptr, 'b', 'B', false, "KeyB", nullptr},
    {0x31, false, nullptr, 'n', 'N', false, "KeyN", nullptr},
    {0x32, false, nullptr, 'm', 'M', false, "KeyM", nullptr},
    {0x33, false, nullptr, ',', '<', false, "Comma", nullptr},
    {0x34, false, nullptr, '.', '>', false, "Period", nullptr},
    {0x35, false, nullptr, '/', '?', false, "Slash", nullptr},
    {0x36, false, "RightShift", 0, 0, false, "ShiftRight", nullptr},
    {0x37, false, "PrintScreen", '*', '*', true, "NumpadMultiply", "PadStar"},
    {0x38, false, "Alt", 0, 0, false, "AltLeft", nullptr},
    {0x39, false, "Space", ' ', ' ', false, "Space", nullptr},
    {0x3A, false, "CapsLock", 0, 0, false, "CapsLock", nullptr},
    {0x3B, false, "F1", 0, 0, false, "F1", nullptr},
    {0x3C, false, "F2", 0, 0, false, "F2", nullptr},
    {0x3D, false, "F3", 0, 0, false, "F3", nullptr},
    {0x3E, false, "F4", 0, 0, false, "F4", nullptr},
    {0x3F, false, "F5", 0, 0, false, "F5", nullptr},
    {0x40, false, "F6", 0, 0, false, "F6", nullptr},
    {0x41, false, "F7", 0, 0, false, "F7", nullptr},
    {0x42, false, "F8", 0, 0, false, "F8", nullptr},
    {0x43, false, "F9", 0, 0, false, "F9", nullptr},
    {0x44, false, "F10", 0, 0, false, "F10", nullptr},
    {0x45, false, "NumLock", 0, 0, false, "NumLock", nullptr},
    {0x46, false, "ScrollLock", 0, 0, false, "ScrollLock", nullptr},
    // The keypad with Num Lock's codes; a record names them so, a script may use them.
    {0x47, false, "PadHome", 0, 0, true, "Numpad7", nullptr},
    {0x48, false, "PadUp", 0, 0, true, "Numpad8", nullptr},
    {0x49, false, "PadPageUp", 0, 0, true, "Numpad9", nullptr},
    {0x4A, false, "PadMinus", '-', '-', true, "NumpadSubtract", nullptr},
    {0x4B, false, "PadLeft", 0, 0, true, "Numpad4", nullptr},
    {0x4C, false, "PadCentre", 0, 0, true, "Numpad5", nullptr},
    {0x4D, false, "PadRight", 0, 0, true, "Numpad6", nullptr},
    {0x4E, false, "PadPlus", '+', '+', true, "NumpadAdd", nullptr},
    {0x4F, false, "PadEnd", 0, 0, true, "Numpad1", nullptr},
    {0x50, false, "PadDown", 0, 0, true, "Numpad2", nullptr},
    {0x51, false, "PadPageDown", 0, 0, true, "Numpad3", nullptr},
    {0x52, false, "PadInsert", 0, 0, true, "Numpad0", nullptr},
    {0x53, false, "PadDelete", 0, 0, true, "NumpadDecimal", nullptr},
    {0x56, false, "Key102", 0, 0, false, "IntlBackslash", nullptr},
    {0x57, false, "F11", 0, 0, false, "F11", nullptr},
    {0x58, false, "F12", 0, 0, false, "F12", nullptr},
    // The grey keys: the navigation block on the codes of their keypad twins, and the second copies.
    {0x1C, true, "PadEnter", 0, 0, true, "NumpadEnter", nullptr},
    {0x1D, true, "RightCtrl", 0, 0, false, "ControlRight", nullptr},
    {0x35, true, "PadSlash", '/', '/', true, "NumpadDivide", nullptr},
    {0x37, true, "GreyPrintScreen", 0, 0, false, "PrintScreen", nullptr},
    {0x38, true, "RightAlt", 0, 0, false, "AltRight", nullptr},
    {0x47, true, "Home", 0, 0, false, "Home", nullptr},
    {0x48, true, "Up", 0, 0, false, "ArrowUp", nullptr},
    {0x49, true, "PageUp", 0, 0, false, "PageUp", nullptr},
    {0x4B, true, "Left", 0, 0, false, "ArrowLeft", nullptr},
    {0x4D, true, "Right", 0, 0, false, "ArrowRight", nullptr},
    {0x4F, true, "End", 0, 0, false, "End", nullptr},
    {0x50, true, "Down", 0, 0, false, "ArrowDown", nullptr},
    {0x51, true, "PageDown", 0, 0, false, "PageDown", nullptr},
    {0x52, true, "Insert", 0, 0, false, "Insert", nullptr},
    {0x53, true, "Delete", 0, 0, false, "Delete", nullptr},
    {0x5B, true, "LeftWin", 0, 0, false, "MetaLeft", nullptr},
    {0x5C, true, "RightWin", 0, 0, false, "MetaRight", nullptr},
    {0x5D, true, "Menu", 0, 0, false, "ContextMenu", nullptr},
};
// clang-format on
}  // namespace

std::span<const PcKey> PcKeys() { return Keys; }

const PcKey* FindPcKey(std::uint8_t code, bool extended) {
  for (const PcKey& key : Keys)
    if (key.code == code && key.extended == extended) return &key;
  return nullptr;
}

const PcKey* FindPcKeyOfDomCode(std::string_view domCode) {
  for (const PcKey& key : Keys)
    if (domCode == key.domCode) return &key;
  return nullptr;
}
