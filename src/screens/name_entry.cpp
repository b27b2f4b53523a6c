// The name entry of the title screen: a name kept in its file ("player", and "player2" for a second
// player beside it, in the working folder or the user's data folder), shown, and typed again on the
// console with the keyboard hook removed.
#include <optional>

#include "input/keyboard.h"
#include "machine/console.h"
#include "machine/files.h"
#include "machine/graph.h"
#include "screens/title_parts.h"

namespace {

constexpr std::size_t LongestKeptName = 255;  // the name's length is held in one byte
constexpr std::size_t LongestTypedName = 6;
constexpr char EnterChar = 13;
constexpr char BackspaceChar = 8;

// The name kept from the last run. No file yet is a first run, so the name starts empty; any other
// read failure has already ended the program. Only what a name can hold is read: a name file that never
// ends stops there instead of filling memory. A line end (LF or CR LF) that ends the file, as echo and
// every editor leave one, is not part of the name; everything before it is read as it always was.
std::string ReadKeptName(const std::string& nameFile) {
  // Two bytes more than a name holds, and one to tell a file that ends there from a longer one.
  std::string name = ReadTextFileIfPresent(nameFile, LongestKeptName + 3).value_or("");
  if (name.size() <= LongestKeptName + 2 && !name.empty() && name.back() == '\n') {
    name.pop_back();
    if (!name.empty() && name.back() == '\r') name.pop_back();
  }
  if (name.size() > LongestKeptName) name.resize(LongestKeptName);
  return name;
}

// A typed character as it joins the name: capital letters as they are, small ones made capital,
// anything else (digits, blanks, punctuation, the zero and scan code of a key without a character)
// not at all.
std::optional<char> NameLetter(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch;
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 32);
  return std::nullopt;
}

}  // namespace

void EnterPlayerName(const char* label, const std::string& nameFile, std::string& playerName, std::int16_t x,
                     std::int16_t nameX, std::int16_t y) {
  playerName = ReadKeptName(nameFile);
  DrawTextIn(Colour::LightGrey, x, y, label);
  DrawTextIn(Colour::LightGreen, nameX, y, playerName);

  ClearKeyHits();
  RemoveKeyboard();
  bool typed = false;
  for (;;) {
    const char ch = ReadKeyChar();
    if (ch == EnterChar) break;
    if (!typed) {
      // The first key of all wipes the name shown, whatever key it is.
      DrawTextIn(Colour::Black, nameX, y, playerName);
      playerName.clear();
      typed = true;
    }
    if (ch == BackspaceChar) {
      if (!playerName.empty()) {
        DrawTextIn(Colour::Black, nameX, y, playerName);
        playerName.pop_back();
      }
    } else if (playerName.size() < LongestTypedName) {
      if (const std::optional<char> letter = NameLetter(ch)) playerName.push_back(*letter);
    }
    DrawTextIn(Colour::LightGreen, nameX, y, playerName);
  }
  // Only a name typed is written back; written beside the old file and renamed over it, so a failed
  // write leaves the old name in place. The user's data folder is made the first time a name is kept there.
  if (typed) {
    MakeFoldersFor(nameFile);
    RewriteTextFile(nameFile, playerName);
  }
  InstallKeyboard();
}
