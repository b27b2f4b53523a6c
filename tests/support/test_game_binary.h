// The game's own program run as a player starts it, in a folder of its own: for checks of whole
// sessions (exit codes, messages, traces) on the game clock.
#pragma once
#include <filesystem>
#include <string>

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

// A fresh folder ARTIFACTS/runs/name to play in; withFiles: the two pictures and a name file "AL" in it.
std::filesystem::path GameFolder(const std::string& name, bool withFiles = true);
// Runs the game with args (and env assignments before it) in dir; its exit code, output and errors.
RunResult RunGameBinary(const std::filesystem::path& dir, const std::string& args, const std::string& env = "");
