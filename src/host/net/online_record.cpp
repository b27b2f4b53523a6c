// The record's line that says a session was online, with both names, and its reading back for the
// replay, so that every online host (the page's too) writes the same line.
#include "host/net/online_record.h"

namespace net {
namespace {

// Writes two lowercase digits a byte, high half first, so "Al" gives "416c". An empty string gives
// "-", which keeps its place between the line's spaces.
std::string Hex(const std::string& s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : s) {
    // Where char is signed, a byte from 0x80 up would index below the table without the cast.
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 15];
  }
  return out.empty() ? "-" : out;
}

// Undoes Hex; on false, out may hold the bytes read before the bad pair.
bool Unhex(const std::string& hex, std::string& out) {
  out.clear();
  if (hex == "-") return true;
  if (hex.size() % 2 != 0 || hex.size() > 2 * MaxTextBytes) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int v = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      // -1000 outweighs whatever the other digit adds: "fg" gives 15 * 16 - 1000 = -760, so one
      // test after the pair catches either.
      v = v * 16 + (c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1000);
    }
    if (v < 0) return false;
    out += static_cast<char>(v);
  }
  return true;
}

}  // namespace

std::string OnlineRecordLine(const Agreement& agreed) {
  return "# online: delay " + std::to_string(agreed.delayMs) + " ms, names " + Hex(agreed.names[0]) + " " +
         Hex(agreed.names[1]) + "\n";
}

bool OnlineRecordNames(const std::string& scriptText, std::string& first, std::string& second) {
  const std::size_t eol = scriptText.find('\n');
  if (eol == std::string::npos) return false;
  const std::size_t end = scriptText.find('\n', eol + 1);
  // The second line may lack its newline; it then runs to the end of the text.
  const std::string line = scriptText.substr(eol + 1, end == std::string::npos ? std::string::npos : end - eol - 1);
  if (line.rfind("# online: ", 0) != 0) return false;
  const std::size_t names = line.find(" names ");
  if (names == std::string::npos) return false;
  const std::string rest = line.substr(names + 7);
  const std::size_t space = rest.find(' ');
  if (space == std::string::npos) return false;
  // Another space would fall in the second name and fail there, with first already written.
  return Unhex(rest.substr(0, space), first) && Unhex(rest.substr(space + 1), second);
}

}  // namespace net
