// Outputs that would overwrite the game's own files are refused before anything is opened.
#include "program/own_files.h"

#include "machine/game_files.h"
#include "machine/platform.h"
#include "machine/printable.h"
#include "program/command_line.h"

using platform::SameFile;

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
