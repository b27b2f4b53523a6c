// Outputs that would overwrite the game's own files are refused before anything is opened.
#include "shell/own_files.h"

#include <filesystem>
#include <system_error>

#include "machine/printable.h"
#include "shell/command_line.h"

namespace {
namespace fs = std::filesystem;

// True when a and b are one file: the same file on disk once both exist, else the same absolute path
// with every link resolved as far as the path exists.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
  const fs::path left = fs::weakly_canonical(fs::absolute(a, error), error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(fs::absolute(b, error), error);
  return !error && left == right;
}
}  // namespace

void RefuseOwnFile(const std::string& path, const std::string& what, const GameFilesInUse& inUse) {
  if (path.empty()) return;
  const auto refuse = [&](const char* kind, const std::string& file) {
    throw CommandLineError(what + " " + PrintablePath(path) + " is the game's " + kind + " " + PrintablePath(file) +
                           ": choose another file");
  };
  if (SameFile(path, inUse.nameFile)) refuse("name file", inUse.nameFile);
  if (SameFile(path, inUse.secondNameFile)) refuse("name file", inUse.secondNameFile);
  for (const std::string& picture : inUse.pictures)
    if (SameFile(path, picture)) refuse("picture", picture);
}
