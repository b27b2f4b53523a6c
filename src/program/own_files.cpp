// Outputs that would overwrite the game's own files are refused before anything is opened.
#include "program/own_files.h"

#include <filesystem>
#include <system_error>

#include "machine/game_files.h"
#include "machine/printable.h"
#include "program/command_line.h"

namespace {
namespace fs = std::filesystem;

// True when a and b are one file that writing a could lose: the same file on disk once both exist, else the
// same absolute path with every link resolved as far as the path exists.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // A device (/dev/null, /dev/full) or a pipe holds nothing that writing could lose: any number of outputs
  // may go there.
  if (fs::exists(a, error) && !fs::is_regular_file(a, error) && !fs::is_directory(a, error)) return false;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
  const fs::path left = fs::weakly_canonical(fs::absolute(a, error), error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(fs::absolute(b, error), error);
  return !error && left == right;
}
}  // namespace

std::vector<GuardedFile> GuardedFiles(const std::string& scriptPath, const std::string& settingsPath) {
  const GameFilesInUse inUse = FindGameFilesInUse();
  std::vector<GuardedFile> guarded;
  if (!scriptPath.empty()) guarded.push_back({"the script", scriptPath});
  if (!settingsPath.empty()) guarded.push_back({"the game's settings file", settingsPath});
  guarded.push_back({"the game's name file", inUse.nameFile});
  guarded.push_back({"the game's name file", inUse.secondNameFile});
  for (const std::string& picture : inUse.pictures) guarded.push_back({"the game's picture", picture});
  if (!inUse.historyFile.empty()) guarded.push_back({"the game's match history", inUse.historyFile});
  return guarded;
}

void RefuseOwnFile(const std::string& path, const std::string& what, const std::vector<GuardedFile>& guarded) {
  if (path.empty()) return;
  for (const GuardedFile& file : guarded)
    if (SameFile(path, file.path))
      throw CommandLineError(what + " " + PrintablePath(path) + " is " + file.kind + " " + PrintablePath(file.path) +
                             ": choose another file");
}
