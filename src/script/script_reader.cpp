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
    if ((key.HasName() && name == key.scriptName) || (key.alias[0] != '\0' && name == key.alias)) {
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
  if (const PcKey* key = FindPcKey(code, extended); key != nullptr && key->HasName()) return key->scriptName;
  // Keypad arrows and the like have names only as grey keys; the plain character keys by their character.
  const char plain = UsLayoutChar(code, false);
  if (plain != 0 && !extended && UsLayoutKeyOf(plain) == code) {
    if (plain >= 'a' && plain <= 'z') return std::string(1, static_cast<char>(plain - 'a' + 'A'));
    return std::string(1, plain);
  }
  return "";
}

namespace {
// One line being read: its words one at a time, and the rest after the verb.
class Line {
 public:
  Line(const std::string& text, const std::string& name, int number) : text_(text), name_(name), number_(number) {}
  // The next word, empty at the end of the line.
  std::string Word() {
    pos_ = text_.find_first_not_of(" \t", pos_);
    if (pos_ == std::string::npos) return "";
    const std::size_t end = std::min(text_.find_first_of(" \t", pos_), text_.size());
    std::string word = text_.substr(pos_, end - pos_);
    pos_ = end;
    return word;
  }
  // The rest of the line after one blank: the argument of type and shot (type keeps its blanks).
  std::string Rest() const { return pos_ < text_.size() ? text_.substr(pos_ + 1) : ""; }
  // Nothing may follow the last word; what stands there is named as coming after what.
  void End(const std::string& what) {
    const std::string extra = Word();
    if (!extra.empty()) Fail("unexpected " + Quoted(extra) + " after " + what);
  }
  [[noreturn]] void Fail(const std::string& what) const { ::Fail(name_, number_, what); }

 private:
  const std::string& text_;
  const std::string& name_;
  int number_;
  std::size_t pos_ = 0;
};

// What the verbs make: the events, which of them came from press and tap lines, and whether the
// script says what was typed (char lines).
struct Parsed {
  std::vector<ScriptEvent> events;
  std::vector<std::size_t> keyLines;
  bool carriesCharacters = false;
};

// press, release and tap: one key by its name; a tap is a press and a release TapMs later.
void ParseKey(const std::string& verb, Line& line, ScriptEvent event, Parsed& out) {
  const std::string keyName = line.Word();
  if (keyName.empty()) line.Fail(verb + " needs a key");
  line.End("the key");
  if (!ScriptKeyByName(keyName, event.code, event.extended)) line.Fail("unknown key " + Quoted(keyName));
  event.kind = verb == "release" ? ScriptEvent::Kind::Release : ScriptEvent::Kind::Press;
  if (event.kind == ScriptEvent::Kind::Press) out.keyLines.push_back(out.events.size());
  out.events.push_back(event);
  if (verb == "tap") {
    event.kind = ScriptEvent::Kind::Release;
    event.ms += TapMs;
    out.events.push_back(event);
  }
}

// type: each character tapped in turn, TapMs apart, Shift held around those that need it.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the verbs share one signature; the others fill in their copy
void ParseType(const std::string&, Line& line, ScriptEvent event, Parsed& out) {
  const std::string text = line.Rest();
  if (text.empty()) line.Fail("type needs text");
  std::uint32_t t = event.ms;
  for (char c : text) {
    ScriptEvent key;
    if (!ScriptKeyByName(std::string(1, c), key.code, key.extended) && c != ' ')
      line.Fail("no key types " + Quoted(std::string(1, c)));
    if (c == ' ') key.code = 0x39;
    const bool shift = UsLayoutNeedsShift(c);
    auto add = [&](ScriptEvent::Kind kind, std::uint8_t code, std::uint32_t at) {
      ScriptEvent e;
      e.kind = kind;
      e.code = code;
      e.ms = at;
      out.events.push_back(e);
    };
    if (shift) add(ScriptEvent::Kind::Press, LeftShift, t);
    add(ScriptEvent::Kind::Press, key.code, t);
    add(ScriptEvent::Kind::Release, key.code, t + TapMs);
    if (shift) add(ScriptEvent::Kind::Release, LeftShift, t + TapMs);
    t += 2 * TapMs;
  }
}

// char: a character the console received, by its code.
void ParseChar(const std::string&, Line& line, ScriptEvent event, Parsed& out) {
  const std::string code = line.Word();
  std::uint64_t value = 0;
  const bool valid = ParseDecimal(code, 255, value) && value != 0;
  const std::string extra = line.Word();
  if (!valid) line.Fail("char needs a character code 1 to 255, not " + Quoted(code));
  if (!extra.empty()) line.Fail("unexpected " + Quoted(extra) + " after the character code");
  event.kind = ScriptEvent::Kind::Char;
  event.ch = static_cast<std::uint8_t>(value);
  out.events.push_back(event);
  out.carriesCharacters = true;
}

// shot: the visible page into the file the rest of the line names.
void ParseShot(const std::string&, Line& line, ScriptEvent event, Parsed& out) {
  event.file = line.Rest();
  if (event.file.empty()) line.Fail("shot needs a file name");
  event.kind = ScriptEvent::Kind::Shot;
  out.events.push_back(event);
}

// quit: the run ends here.
void ParseQuit(const std::string&, Line& line, ScriptEvent event, Parsed& out) {
  line.End("quit");
  event.kind = ScriptEvent::Kind::Quit;
  out.events.push_back(event);
}

struct Verb {
  const char* name;
  void (*parse)(const std::string& verb, Line& line, ScriptEvent event, Parsed& out);
};
// Every verb of a script, in the order a line without one names them.
constexpr Verb Verbs[] = {
    {"press", ParseKey}, {"release", ParseKey}, {"tap", ParseKey},   {"type", ParseType},
    {"char", ParseChar}, {"shot", ParseShot},   {"quit", ParseQuit},
};

// "press, release, tap, type, char, shot or quit".
std::string VerbList() {
  std::string list;
  for (std::size_t i = 0; i < std::size(Verbs); ++i)
    list += (i == 0 ? "" : i + 1 == std::size(Verbs) ? " or " : ", ") + std::string(Verbs[i].name);
  return list;
}
}  // namespace

std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& name) {
  Parsed parsed;
  int lineNo = 0;
  for (std::size_t lineStart = 0; lineStart < text.size();) {
    const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    ++lineNo;
    if (lineEnd - lineStart > LongestScriptLine)
      Fail(name, lineNo, "a line longer than " + std::to_string(LongestScriptLine) + " characters");
    const std::string clean = Clean(text.substr(lineStart, lineEnd - lineStart));
    lineStart = lineEnd + 1;
    if (clean.find_first_not_of(" \t") == std::string::npos) continue;
    Line line(clean, name, lineNo);
    const std::string msWord = line.Word();
    ScriptEvent event;
    if (!ParseMs(msWord, event.ms)) line.Fail("expected a time in milliseconds, found " + Quoted(msWord));
    const std::string verb = line.Word();
    if (verb.empty()) line.Fail("expected " + VerbList() + " after the time");
    const Verb* found = nullptr;
    for (const Verb& v : Verbs)
      if (verb == v.name) found = &v;
    if (found == nullptr) line.Fail("unknown verb " + Quoted(verb));
    found->parse(verb, line, event, parsed);
  }
  // A script that says what was typed (a record) types nothing more with its keys: the characters
  // are those the console received, whatever layout the keyboard had. Typed text keeps its own.
  if (parsed.carriesCharacters)
    for (std::size_t i : parsed.keyLines) parsed.events[i].typesUsChar = false;
  std::stable_sort(parsed.events.begin(), parsed.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
  return parsed.events;
}
