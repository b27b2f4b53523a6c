// The page's kept settings read back, and its keys for the menu.
#include "host/web/page_settings.h"

#include <algorithm>

namespace {
// A number 0 to 100 written in digits, or -1.
int Percent(const std::string& value) {
  // At most three digits get through, so n stays under 1000 and cannot overflow; a sign or a space
  // is refused. "100" builds 1, 10, 100 and passes, "101" gives -1, "007" gives 7.
  if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos) return -1;
  int n = 0;
  for (char c : value) n = n * 10 + (c - '0');
  return n <= 100 ? n : -1;
}
}  // namespace

PageSettings ReadPageSettings(const std::string& text, bool twoPlayers, std::vector<std::string>& complaints) {
  PageSettings kept;
  kept.keys.SetTwoPlayers(twoPlayers);
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    // A last line without a newline finds npos, cut here to the text's size; at then passes the
    // end and the loop stops.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    // Skipped lines count too, so a binding carries its true place in the text.
    ++number;
    const std::size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) continue;
    // Split at the first "=", so the value may hold another.
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    bool good = true;
    if (name == "mute") {
      good = value == "0" || value == "1";
      // Stored the other way round: mute "0" is sound on.
      if (good) kept.port.sound = value == "0";
    } else if (name == "volume") {
      const int volume = Percent(value);
      good = volume >= 0;
      if (good) kept.port.volume = volume;
    } else if (name == "sharp") {
      good = value == "0" || value == "1";
      if (good) kept.port.sharp = value == "1";
    } else if (name == "aspect") {
      good = value == "on" || value == "off";
      if (good) kept.port.aspect = value == "on";
    } else if (KeyBindings::IsBindingSetting(name)) {
      // good stays true here: Add gets complaints itself. A name matching no branch is passed over
      // silently.
      kept.keys.Add(BindingLine{name, value, number}, "the page's storage", complaints);
    }
    if (!good)
      complaints.push_back("the page's storage: " + name + " cannot be \"" + value + "\"; the default is kept");
  }
  return kept;
}

MenuKey MenuKeyOfDomCode(std::string_view code) {
  if (code == "ArrowUp") return MenuKey::Up;
  if (code == "ArrowDown") return MenuKey::Down;
  if (code == "ArrowLeft") return MenuKey::Left;
  if (code == "ArrowRight") return MenuKey::Right;
  if (code == "Enter" || code == "NumpadEnter") return MenuKey::Enter;
  if (code == "Escape" || code == "F4") return MenuKey::Esc;
  // The key's place, not its letter: on a German layout this is the key marked Z.
  if (code == "KeyY") return MenuKey::Yes;
  if (code == "KeyN") return MenuKey::No;
  return MenuKey::Other;
}
