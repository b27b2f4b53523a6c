// The console's key reader. While the game's keyboard hook is removed, keys reach the console's
// type-ahead buffer as characters; ReadKeyChar takes them one at a time.
#pragma once
#include <cstdint>
#include <string>

// Waits (idle-polling the clock) for a character in the type-ahead buffer and returns it.
// Enter is 13, Backspace 8, Esc 27; a key without a character comes as 0, then its scan code.
char ReadKeyChar();
// True when a character is waiting.
bool ConsoleKeyPressed();
// Empties the type-ahead buffer.
void ClearTypeAhead();
// Writes one line of text to the text console (standard output), the line end added.
void ConsoleWriteLine(const std::string& line);
// The errno of the first line standard output did not take, or 0; the program reports it at its end.
int ConsoleWriteError();

// --- The console's translator, fed by the keyboard line while no handler is installed ---
// Takes one set 1 byte: Enter, Backspace, Esc and Tab become their characters, a key without a
// character becomes 0 and its scan code; printable keys wait for their typed character.
void ConsoleKeyByte(std::uint8_t byte);
// Takes one typed character (from the host's layout) into the type-ahead buffer.
void ConsoleTypedChar(std::uint8_t ch);
// Tells the translator whether Num Lock is on (the keypad then types digits).
void ConsoleSetNumLock(bool on);
// Takes one set 1 byte for the lock keys, whichever handler is installed: a Num Lock going down
// (not its typematic repeats) turns Num Lock over. The keyboard line calls it for every byte.
void ConsoleLockByte(std::uint8_t byte);
