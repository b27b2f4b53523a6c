// The script reader of the headless host, and the key names shared with the recorder.
#include "script/script_reader.h"

#include <algorithm>
#include <cctype>

#include "machine/numbers.h"
#include "machine/pc_keys.h"
#include "machine/printable.h"
#include "machine/us_layout.h"

namespace {
constexpr std::uint32_t TapMs = 40;
constexpr std::uint8_t LeftShift = 0x2A;

// The words of a bad line are quoted with Printable: a script's escape bytes never reach the terminal, and
// a huge word makes a short message.
[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
  throw ScriptError(PrintablePath(name) + ":" + std::to_string(line) + ": " + what);
}

std::string Quoted(const std::string& word) { return "\"" + Printable(word) + "\""; }

bool ParseMs(const std::string& word, std::uint32_t& ms) {
  // Times stay below 2^31 so that a tap's or a typed text's later events cannot wrap around.
  std::uint64_t value = 0;
  if (!ParseDecimal(word, 0x7FFFFFFFull, value)) return false;
  ms = static_cast<std::uint32_t>(value);
  return true;
}

// The line without its comment and without trailing blanks.
std::string Clean(const std::string& raw) {
  std::string line = raw.substr(0, raw.find('#'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
  return line;
}
}  // namespace

bool ScriptKeyByName(const std::string& name, std::uint8_t& code, bool& extended) {
  for (const PcKey& key : PcKeys()) {
    if ((key.scriptName != nullptr && name == key.scriptName) || (key.alias != nullptr && name == key.alias)) {
      code = key.code;
      extended = key.extended;
      return true;
    }
  }
  if (name.size() == 1) {
    code = UsLayoutKeyOf(name[0]);
    extended = false;
    return code != 0 && name[0] != ' ';
  }
  return false;
}

std::string ScriptKeyName(std::uint8_t code, bool extended) {
  if (const PcKey* key = FindPcKey(code, extended); key != nullptr && key->scriptName != nullptr)
    return key->scriptName;
  // Keypad arrows and the like have names only as grey keys; the plain character keys by their character.
  const char plain = UsLayoutChar(code, false);
  if (plain != 0 && !extended && UsLayoutKeyOf(plain) == code) {
    if (plain >= 'a' && plain <= 'z') return std::string(1, static_cast<char>(plain - 'a' + 'A'));
    return std::string(1, plain);
  }
  return "";
}

std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& name) {
  std::vector<ScriptEvent> events;
  std::vector<std::size_t> keyLines;  // the events of press and tap lines
  bool carriesCharacters = false;
  int lineNo = 0;
  for (std::size_t lineStart = 0; lineStart < text.size();) {
    const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    ++lineNo;
    if (lineEnd - lineStart > LongestScriptLine)
      Fail(name, lineNo, "a line longer than " + std::to_string(LongestScriptLine) + " characters");
    const std::string line = Clean(text.substr(lineStart, lineEnd - lineStart));
    lineStart = lineEnd + 1;
    std::size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos) continue;
    auto nextWord = [&](std::string& word) {
      pos = line.find_first_not_of(" \t", pos);
      if (pos == std::string::npos) {
        word.clear();
        return;
      }
      const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
      word = line.substr(pos, end - pos);
      pos = end;
    };
    std::string msWord, verb;
    nextWord(msWord);
    std::uint32_t ms = 0;
    if (!ParseMs(msWord, ms)) Fail(name, lineNo, "expected a time in milliseconds, found " + Quoted(msWord));
    nextWord(verb);
    if (verb.empty()) Fail(name, lineNo, "expected press, release, tap, type, char, shot or quit after the time");
    // The rest of the line after one blank: the argument (type keeps its blanks).
    std::string rest = pos < line.size() ? line.substr(pos + 1) : "";
    ScriptEvent event;
    event.ms = ms;
    if (verb == "press" || verb == "release" || verb == "tap") {
      std::string keyName;
      nextWord(keyName);
      std::string extra;
      nextWord(extra);
      if (keyName.empty()) Fail(name, lineNo, verb + " needs a key");
      if (!extra.empty()) Fail(name, lineNo, "unexpected " + Quoted(extra) + " after the key");
      if (!ScriptKeyByName(keyName, event.code, event.extended)) Fail(name, lineNo, "unknown key " + Quoted(keyName));
      event.kind = verb == "release" ? ScriptEvent::Kind::Release : ScriptEvent::Kind::Press;
      if (event.kind == ScriptEvent::Kind::Press) keyLines.push_back(events.size());
      events.push_back(event);
      if (verb == "tap") {
        event.kind = ScriptEvent::Kind::Release;
        event.ms = ms + TapMs;
        events.push_back(event);
      }
    } else if (verb == "type") {
      if (rest.empty()) Fail(name, lineNo, "type needs text");
      std::uint32_t t = ms;
      for (char c : rest) {
        ScriptEvent key;
        if (!ScriptKeyByName(std::string(1, c), key.code, key.extended) && c != ' ')
          Fail(name, lineNo, "no key types " + Quoted(std::string(1, c)));
        if (c == ' ') key.code = 0x39;
        const bool shift = UsLayoutNeedsShift(c);
        auto add = [&](ScriptEvent::Kind kind, std::uint8_t code, std::uint32_t at) {
          ScriptEvent e;
          e.kind = kind;
          e.code = code;
          e.ms = at;
          events.push_back(e);
        };
        if (shift) add(ScriptEvent::Kind::Press, LeftShift, t);
        add(ScriptEvent::Kind::Press, key.code, t);
        add(ScriptEvent::Kind::Release, key.code, t + TapMs);
        if (shift) add(ScriptEvent::Kind::Release, LeftShift, t + TapMs);
        t += 2 * TapMs;
      }
    } else if (verb == "char") {
      std::string code, extra;
      nextWord(code);
      nextWord(extra);
      std::uint64_t value = 0;
      if (!ParseDecimal(code, 255, value) || value == 0)
        Fail(name, lineNo, "char needs a character code 1 to 255, not " + Quoted(code));
      if (!extra.empty()) Fail(name, lineNo, "unexpected " + Quoted(extra) + " after the character code");
      event.kind = ScriptEvent::Kind::Char;
      event.ch = static_cast<std::uint8_t>(value);
      events.push_back(event);
      carriesCharacters = true;
    } else if (verb == "shot") {
      if (rest.empty()) Fail(name, lineNo, "shot needs a file name");
      event.kind = ScriptEvent::Kind::Shot;
      event.file = rest;
      events.push_back(event);
    } else if (verb == "quit") {
      std::string extra;
      nextWord(extra);
      if (!extra.empty()) Fail(name, lineNo, "unexpected " + Quoted(extra) + " after quit");
      event.kind = ScriptEvent::Kind::Quit;
      events.push_back(event);
    } else {
      Fail(name, lineNo, "unknown verb " + Quoted(verb));
    }
  }
  // A script that says what was typed (a record) types nothing more with its keys: the characters
  // are those the console received, whatever layout the keyboard had. Typed text keeps its own.
  if (carriesCharacters)
    for (std::size_t i : keyLines) events[i].typesUsChar = false;
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
  return events;
}
