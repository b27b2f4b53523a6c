// The window's own settings, kept between runs in $XDG_CONFIG_HOME/rimblaze/rimblaze.conf: the
// window's scale, shape and size, fullscreen, and the speaker's loudness. Never the game's options,
// which start from their defaults on every run. Lines are "key = value", '#' starts a comment; a
// rewrite changes only the values it sets and keeps every other line, unknown keys included.
// No SDL here.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/key_bindings.h"

struct WindowSettings {
  int scale = 0;  // whole multiple of the screen; 0: the largest that fits the desktop
  bool fill = false;
  bool fullscreen = false;
  bool aspect = true;
  bool sharp = false;  // whole multiples only, fullscreen too
  int volume = 100;    // 0 to 100
  bool muteUnfocused = false;
  bool pauseUnfocused = false;
  int windowW = 0, windowH = 0;       // the window's size when the game last closed, after a resize; 0: none
  bool mute = false;                  // the window's sound key turned the speaker off (F3)
  std::string relay;                  // the online game's relay, HOST:PORT; empty: none named
  std::vector<BindingLine> bindings;  // the key_ lines, checked by KeyBindings::Add
};

// The settings file's path: $XDG_CONFIG_HOME, else $HOME/.config, then rimblaze/rimblaze.conf;
// empty when neither variable is set (a relative value counts as unset).
std::string SettingsPath();
// Reads the settings from text (name is the file's name in complaints). Each unknown key and each
// malformed line or value adds one line to complaints, naming the file, the line and the key; a
// malformed value leaves that setting at its default. A key given twice takes the last line's value.
// With bindings, the key_ lines are added to it (KeyBindings::Add), their complaints among the others.
// Beyond a few complaints the rest are one line, "FILE: and N more".
WindowSettings ParseSettings(const std::string& text, const std::string& name, std::vector<std::string>& complaints,
                             KeyBindings* bindings = nullptr);
// Reads the file at path; a missing file gives the defaults without a complaint; anything but a regular
// file (a FIFO, a device) is refused unopened as a file that cannot be read. With bindings as for
// ParseSettings.
WindowSettings ReadSettingsFile(const std::string& path, std::vector<std::string>& complaints,
                                KeyBindings* bindings = nullptr);
// The text with each key of values set to its value: every line of the key is rewritten in place
// (its comment kept), keys not in the text are appended; every other line stays as it was.
std::string RewriteSettings(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values);
// Rewrites the file at path with values (its folder made if need be) by the name file's rules
// (ReplaceFileText: a link followed to its file, mode, owner and group kept, a file the user may not write
// left alone), under a lock on its folder so that two games never lose each other's values. Never writes
// more than reading takes. False when it could not be written, with why (when given) saying why.
bool SaveSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                      std::string* why = nullptr);
// SaveSettingsFile, and where it fails one line on stderr: "rimblaze: cannot write PATH: why". Called by
// the window when it closes, and at once by the sound key.
bool SaveSettingsFileOrSay(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values);
