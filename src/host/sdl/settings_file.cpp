// The window's settings file: read at start, rewritten when the player resized the window or
// toggled fullscreen, every line the game does not set kept as it was.
#include "host/sdl/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "machine/files.h"
#include "machine/numbers.h"
#include "machine/printable.h"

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
    ::mkdir(path.substr(0, at).c_str(), 0700);
}
}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::string(home) + "/.config";
  } else {
    return "";
  }
  return base + "/rimblaze/rimblaze.conf";
}

WindowSettings ParseSettings(const std::string& text, const std::string& name, std::vector<std::string>& complaints) {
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

WindowSettings ReadSettingsFile(const std::string& path, std::vector<std::string>& complaints) {
  if (path.empty()) return WindowSettings{};
  std::string text;
  bool opened = false;
  if (const int err = ReadWholeFile(path, text, opened, LongestSettings + 1); err != 0) {
    if (opened || err != ENOENT) complaints.push_back(PrintablePath(path) + ": cannot be read; the defaults are used");
    return WindowSettings{};
  }
  // An endless file (a link to /dev/zero) is read no further than any real settings file could go.
  if (text.size() > LongestSettings) {
    complaints.push_back(PrintablePath(path) + ": longer than any settings file; the defaults are used");
    return WindowSettings{};
  }
  return ParseSettings(text, path, complaints);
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
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (done[i] || values[i].first != key) continue;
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

bool SaveSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values) {
  if (path.empty()) return false;
  // A link keeps pointing where it did: the file it leads to gets the text.
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  // Only a plain file is replaced: a link to a device (/dev/zero, say) leaves the device alone.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  std::string text;
  bool opened = false;
  if (const int err = ReadWholeFile(target, text, opened, LongestSettings + 1); err != 0) {
    if (opened || err != ENOENT) return false;  // a file there that cannot be read is not overwritten
    text.clear();
  }
  if (text.size() > LongestSettings) return false;
  const std::string fresh = RewriteSettings(text, values);
  MakeFolders(target);
  std::string temp = target.substr(0, target.find_last_of('/') + 1) + ".rimblaze.conf.XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  if (WriteAndClose(fd, fresh) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
