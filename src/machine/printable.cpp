// Input made safe to quote in a message.
#include "machine/printable.h"

#include <cstdio>

void AppendHexByte(std::string& out, unsigned char byte) {
  char hex[5];
  // The four characters and the closing NUL fill hex exactly: 0x1B becomes \x1B.
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

std::string Printable(std::string_view text, std::size_t longest) {
  const bool cut = text.size() > longest;
  // The limit counts input bytes, not output: 65 control bytes with the default limit give 64 * 4
  // + 3 = 259 characters.
  if (cut) text = text.substr(0, longest);
  std::string out;
  out.reserve(text.size() + 3);
  for (const char raw : text) {
    const auto c = static_cast<unsigned char>(raw);
    if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else {
      AppendHexByte(out, c);
    }
  }
  if (cut) out += "...";
  return out;
}
