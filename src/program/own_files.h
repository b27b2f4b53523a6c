// The game's own files kept safe from its outputs: a trace, record, WAV or shot whose path leads to the
// script, the settings file, the name file, a picture in use, the match history or another output would
// empty it when opened.
#pragma once
#include <string>
#include <vector>

#include "script/key_event.h"

struct CommandLine;

// A file an output must not be: kind says what it is in the message ("the game's name file", "the
// script", "the same file as --trace").
struct GuardedFile {
  std::string kind;
  std::string path;
};

// The files of a run no output may be: the script, the settings file (when there is one), the name file
// and the pictures in use.
std::vector<GuardedFile> GuardedFiles(const std::string& scriptPath, const std::string& settingsPath);
// Throws CommandLineError ("--trace player is the game's name file player: choose another file") when path
// is one of guarded: the same file on disk (device and inode, through links and ".."), or, for a file not
// made yet, the same path with its links followed. what names the output as the player gave it
// ("--trace", "shot"). An empty path is no output.
void RefuseOwnFile(const std::string& path, const std::string& what, const std::vector<GuardedFile>& guarded);
// The run's outputs (trace, record, WAV) checked against the script, the settings file (settingsPath, empty
// for none), the name file, the pictures and each other before any is opened: one of them as an output is
// a usage error (CommandLineError), and nothing is touched. The files guarded, the outputs among them.
std::vector<GuardedFile> RefuseOutputsOverOwnFiles(const CommandLine& cl, const std::string& settingsPath);
// The script's shots checked against the same files: a script may take its shots into one file again and
// again, but never into any of guarded.
void RefuseShotsOverOwnFiles(const std::vector<ScriptEvent>& script, const std::vector<GuardedFile>& guarded);
