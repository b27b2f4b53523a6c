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
