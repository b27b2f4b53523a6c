// The window's settings file: read at start, rewritten when the player resized the window or
// toggled fullscreen, every line the game does not set kept as it was.
#include "host/sdl/settings_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

#include "machine/files.h"
#include "machine/numbers.h"
#include "machine/platform.h"
#include "machine/printable.h"
#include "machine/warnings.h"

namespace {
// Far beyond any settings file the window writes (a few hundred bytes).
constexpr std::size_t LongestSettings = 64 * 1024;
std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool Flag(const std::string& v, bool& out) {
  if (v != "0" && v != "1") return false;
  out = v == "1";
  return true;
}

bool Number(const std::string& v, int low, int high, int& out) {
  std::uint64_t n = 0;
  if (!ParseDecimal(v, static_cast<std::uint64_t>(high), n) || static_cast<int>(n) < low) return false;
  out = static_cast<int>(n);
  return true;
}

// "1280x960" as a width and a height, each 1 to 16384.
bool Size(const std::string& v, int& w, int& h) {
  const std::size_t x = v.find('x');
  if (x == std::string::npos) return false;
  return Number(v.substr(0, x), 1, 16384, w) && Number(v.substr(x + 1), 1, 16384, h);
}

// Splits a line into its key and value (comment and blanks off); false for a line with no key.
bool KeyAndValue(const std::string& raw, std::string& key, std::string& value, bool& hasEquals) {
  const std::string line = Trim(raw.substr(0, raw.find('#')));
  hasEquals = false;
  if (line.empty()) return false;
  const std::size_t eq = line.find('=');
  hasEquals = eq != std::string::npos;
  key = Trim(line.substr(0, eq));
  value = hasEquals ? Trim(line.substr(eq + 1)) : "";
  return true;
}

// The folders of path made where missing (mode 0700, as a settings folder should be).
void MakeFolders(const std::string& path) {
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    platform::MakeFolder(path.substr(0, at));
}

// The read-modify-write of one game at a time: a lock on the folder that holds the settings file (no
// lock file of its own is left beside it). Another game holds it only while it writes; after five
// seconds the write is given up rather than the game kept waiting.
using platform::FolderLock;

// Sets why (when asked) and says the save failed.
bool Refused(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
  return false;
}
}  // namespace

std::string SettingsPath() {
  const std::string base = platform::ConfigHome();
  return base.empty() ? "" : base + "/rimblaze/rimblaze.conf";
}

namespace {
// Every line read, every complaint made.
WindowSettings ParseEveryLine(const std::string& text, const std::string& name, std::vector<std::string>& complaints) {
  WindowSettings s;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  std::vector<std::string> unknownSeen;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string key, value;
    bool hasEquals = false;
    if (!KeyAndValue(raw, key, value, hasEquals)) continue;
    const std::string where = PrintablePath(name) + ":" + std::to_string(lineNo) + ": ";
    if (!hasEquals || key.empty()) {
      complaints.push_back(where + "expected \"key = value\", found \"" + Printable(Trim(raw)) + "\"");
      continue;
    }
    bool ok = true;
    std::string wanted;
    if (key == "scale") {
      wanted = "a number 1 to 16 or fill";
      if (value == "fill") {
        s.fill = true;
        s.scale = 0;
      } else {
        ok = Number(value, 1, 16, s.scale);
      }
    } else if (key == "fullscreen") {
      wanted = "0 or 1";
      ok = Flag(value, s.fullscreen);
    } else if (key == "aspect") {
      wanted = "on or off";
      ok = value == "on" || value == "off";
      if (ok) s.aspect = value == "on";
    } else if (key == "sharp") {
      wanted = "0 or 1";
      ok = Flag(value, s.sharp);
    } else if (key == "relay") {
      wanted = "HOST:PORT";
      ok = !value.empty() && value.find_first_of(" \t") == std::string::npos && value.size() <= 255;
      if (ok) s.relay = value;
    } else if (key == "volume") {
      wanted = "a number 0 to 100";
      ok = Number(value, 0, 100, s.volume);
    } else if (key == "mute_unfocused") {
      wanted = "0 or 1";
      ok = Flag(value, s.muteUnfocused);
    } else if (key == "pause_unfocused") {
      wanted = "0 or 1";
      ok = Flag(value, s.pauseUnfocused);
    } else if (key == "mute") {
      wanted = "0 or 1";
      ok = Flag(value, s.mute);
    } else if (KeyBindings::IsBindingSetting(key)) {
      // As for every key, a binding given twice takes its last line.
      std::erase_if(s.bindings, [&key](const BindingLine& line) { return line.setting == key; });
      s.bindings.push_back(BindingLine{key, value, lineNo});
      continue;
    } else if (key == "window_size") {
      wanted = "WIDTHxHEIGHT";
      ok = Size(value, s.windowW, s.windowH);
      if (!ok) s.windowW = s.windowH = 0;
    } else {
      bool seen = false;
      for (const std::string& k : unknownSeen) seen = seen || k == key;
      if (!seen) {
        unknownSeen.push_back(key);
        complaints.push_back(where + "unknown key \"" + Printable(key) + "\" (kept, not used)");
      }
      continue;
    }
    if (!ok)
      complaints.push_back(where + key + ": \"" + Printable(value) + "\" is not " + wanted + "; the default is used");
  }
  return s;
}
}  // namespace

WindowSettings ParseSettings(const std::string& text, const std::string& name, std::vector<std::string>& complaints,
                             KeyBindings* bindings) {
  const std::size_t before = complaints.size();
  WindowSettings s = ParseEveryLine(text, name, complaints);
  if (bindings != nullptr)
    for (const BindingLine& line : s.bindings) bindings->Add(line, name, complaints);
  // A file of thousands of bad lines (or of bad keys on one line) is told in a few, then counted.
  CapWarnings(complaints, before, name);
  return s;
}

WindowSettings ReadSettingsFile(const std::string& path, std::vector<std::string>& complaints, KeyBindings* bindings) {
  if (path.empty()) return WindowSettings{};
  std::string text;
  bool opened = false;
  if (const int err = ReadWholeFile(path, text, opened, LongestSettings + 1, true); err != 0) {
    if (opened || err != ENOENT) complaints.push_back(PrintablePath(path) + ": cannot be read; the defaults are used");
    return WindowSettings{};
  }
  // An endless file (a link to /dev/zero) is read no further than any real settings file could go.
  if (text.size() > LongestSettings) {
    complaints.push_back(PrintablePath(path) + ": longer than any settings file; the defaults are used");
    return WindowSettings{};
  }
  return ParseSettings(text, path, complaints, bindings);
}

std::string RewriteSettings(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<bool> done(values.size(), false);
  std::string out;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    std::string key, value;
    bool hasEquals = false;
    if (KeyAndValue(raw, key, value, hasEquals) && hasEquals) {
      // Every line of the key gets the value, so that whichever of them reading takes, it is this one.
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].first != key) continue;
        done[i] = true;
        const std::size_t hash = raw.find('#');
        raw = key + " = " + values[i].second + (hash != std::string::npos ? "  " + raw.substr(hash) : "");
        break;
      }
    }
    out += raw + "\n";
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!done[i]) out += values[i].first + " = " + values[i].second + "\n";
  return out;
}

bool SaveSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                      std::string* why) {
  if (path.empty()) return Refused(why, "no settings folder");
  MakeFolders(path);
  const FolderLock lock(path);
  if (lock.Busy()) return Refused(why, "another game is writing it");
  // Only a plain file is rewritten: a link to a device (/dev/zero, say) or a FIFO leaves it alone.
  if (platform::NotPlainFile(path)) return Refused(why, "not a plain file");
  std::string text;
  bool opened = false;
  if (const int err = ReadWholeFile(path, text, opened, LongestSettings + 1, true); err != 0) {
    // A file there that cannot be read is not overwritten; none yet (or a link that leads nowhere yet) is.
    if (opened || err != ENOENT) return Refused(why, std::strerror(err));
    text.clear();
  }
  if (text.size() > LongestSettings) return Refused(why, "longer than any settings file");
  const std::string fresh = RewriteSettings(text, values);
  // What reading would refuse is never written.
  if (fresh.size() > LongestSettings)
    return Refused(why, "it would grow past " + std::to_string(LongestSettings >> 10) + " KiB");
  const char* failed = nullptr;
  if (const int err = ReplaceFileText(path, fresh, failed); err != 0) return Refused(why, std::strerror(err));
  return true;
}

bool SaveSettingsFileOrSay(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string why;
  if (SaveSettingsFile(path, values, &why)) return true;
  std::fprintf(stderr, "rimblaze: cannot write %s: %s\n", PrintablePath(path).c_str(), why.c_str());
  return false;
}
