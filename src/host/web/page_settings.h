// The page's settings as the browser keeps them, one "name=value" line each with the settings file's
// names (mute, volume, sharp, aspect, and the key_... and key2_... bindings), read back at the start of
// a session; and the page's keys as the keys of its menu. Plain C++: the native tests check it too.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/key_bindings.h"
#include "host/port_menu.h"

struct PageSettings {
  PortSettings port;  // sound, volume, sharp and aspect (the window's scale and fullscreen unused)
  KeyBindings keys;   // the bindings kept, for one player or two as the session plays
};

// Reads the kept lines; a value out of its range, or a binding refused, leaves that setting at its
// default and adds one line to complaints naming it.
PageSettings ReadPageSettings(const std::string& text, bool twoPlayers, std::vector<std::string>& complaints);

// The menu's key for a page key's KeyboardEvent.code: the arrows, either Enter, Esc (and F4), Y and N,
// or Other for any other key (which a binding may take).
MenuKey MenuKeyOfDomCode(std::string_view code);
