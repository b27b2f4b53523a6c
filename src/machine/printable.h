// Input quoted in a message: what the player or a script gave can hold escape sequences and can be
// huge, and neither may reach the terminal as it is.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Appends the byte as \xNN (two capital hex digits): how every message and the trace show a byte that
// may not stand as it is.
void AppendHexByte(std::string& out, unsigned char byte);
// The text with every byte outside printable ASCII (space to '~') written as \xNN, cut after longest bytes
// of the input with "..." behind.
std::string Printable(std::string_view text, std::size_t longest = 64);
// A file name as messages quote it: the same, with room for any real path.
inline std::string PrintablePath(std::string_view path) { return Printable(path, 512); }
