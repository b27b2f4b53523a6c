// Where the game's pictures and name file are: the working folder first, as the game always had
// them, then the installed data folder and the user's and system's data folders.
#include "machine/game_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* NameFile = "player";
constexpr const char* SecondNameFile = "player2";
constexpr const char* DataFolderName = "rimblaze";

// The variable's value, or empty when it is unset.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// True when something (a file, a folder, even a link leading nowhere) has this name.
bool Present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// True when path names a regular file (through any links).
bool RegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The user's home: $HOME when it is an absolute path (a relative one would put the user's files wherever
// the game was started), else the home the password database names; empty when neither says.
std::string HomeFolder() {
  const std::string home = Env("HOME");
  if (!home.empty() && home.front() == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty without a home.
std::string DataHome() {
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share";
}

// The folder of the running executable, followed to its real place; empty when the system will not say.
std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.parent_path().string();
}

}  // namespace

std::vector<std::string> PictureFolders() {
  std::vector<std::string> folders;
  const std::string own = Env("RIMBLAZE_DATA");
  if (!own.empty()) folders.push_back(own);
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    folders.push_back((std::filesystem::path(exe) / ".." / "share" / DataFolderName).lexically_normal().string());
  }
  const std::string home = DataHome();
  if (!home.empty()) folders.push_back(home + "/" + DataFolderName);
  std::string dirs = Env("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    std::string dir = dirs.substr(from, colon - from);
    from = colon + 1;
    if (dir.empty() || dir.front() != '/') continue;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    folders.push_back(dir + "/" + DataFolderName);
  }
  return folders;
}

std::string PicturePath(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos || Present(fileName)) return fileName;
  for (const std::string& folder : PictureFolders()) {
    const std::string path = folder + "/" + fileName;
    if (::access(path.c_str(), F_OK) == 0) return path;
  }
  return fileName;
}

bool PlayedFromItsOwnFolder() {
  for (const char* picture : {"court.scn", "dunk.scn"})
    if (!RegularFile(picture)) return false;
  return true;
}

std::string NameFilePath() {
  // A folder called player is no name file (the name then lives in the data folder).
  struct stat st {};
  if (PlayedFromItsOwnFolder() && Present(NameFile) && !(::stat(NameFile, &st) == 0 && S_ISDIR(st.st_mode)))
    return NameFile;
  const std::string home = DataHome();
  // Without any home the name stays in the working folder, where it always was.
  if (home.empty()) return NameFile;
  return home + "/" + DataFolderName + "/" + NameFile;
}

std::string HistoryFilePath() {
  const std::string home = DataHome();
  return home.empty() ? "" : home + "/" + DataFolderName + "/history.tsv";
}

std::string SecondNameFilePath() {
  const std::string beside = (std::filesystem::path(NameFilePath()).parent_path() / SecondNameFile).string();
  // A folder called player2 is no name file either: the second name then lives in the data folder.
  struct stat st {};
  const std::string home = DataHome();
  if (::stat(beside.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !home.empty())
    return home + "/" + DataFolderName + "/" + SecondNameFile;
  return beside;
}

GameFilesInUse FindGameFilesInUse() {
  GameFilesInUse inUse;
  inUse.nameFile = NameFilePath();
  inUse.historyFile = HistoryFilePath();
  inUse.secondNameFile = SecondNameFilePath();
  for (const char* picture : {"court.scn", "dunk.scn"}) inUse.pictures.push_back(PicturePath(picture));
  return inUse;
}
