// Where the game's pictures and name file are: the working folder first, as the game always had
// them, then the installed data folder and the user's and system's data folders.
#include "machine/game_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/platform.h"

namespace {

constexpr const char* NameFile = "player";
constexpr const char* SecondNameFile = "player2";
constexpr const char* DataFolderName = "rimblaze";

std::string& NameFolderOfTheSession() {
  static std::string folder;
  return folder;
}

// The variable's value, or empty when it is unset.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A path of std::filesystem's from UTF-8 text, and its text back as UTF-8 (its narrow form would be the
// code page's on Windows, which loses a name beyond it).
std::filesystem::path PathOf(const std::string& text) { return {std::u8string(text.begin(), text.end())}; }
std::string TextOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

using platform::DataHome;
using platform::ExecutableFolder;
using platform::Present;
using platform::RegularFile;

}  // namespace

std::vector<std::string> PictureFolders() {
  std::vector<std::string> folders;
  const std::string own = Env("RIMBLAZE_DATA");
  if (!own.empty()) folders.push_back(own);
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    folders.push_back(TextOf((PathOf(exe) / ".." / "share" / DataFolderName).lexically_normal()));
  }
  const std::string home = DataHome();
  if (!home.empty()) folders.push_back(home + "/" + DataFolderName);
  for (const std::string& dir : platform::SystemDataFolders()) folders.push_back(dir + "/" + DataFolderName);
  return folders;
}

std::string PicturePath(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos || Present(fileName)) return fileName;
  for (const std::string& folder : PictureFolders()) {
    const std::string path = folder + "/" + fileName;
    if (platform::Reachable(path)) return path;
  }
  return fileName;
}

bool PlayedFromItsOwnFolder() {
  for (const char* picture : {"court.scn", "dunk.scn"})
    if (!RegularFile(picture)) return false;
  return true;
}

void UseNameFilesIn(const std::string& folder) { NameFolderOfTheSession() = folder; }

std::string NameFilePath() {
  if (!NameFolderOfTheSession().empty()) return NameFolderOfTheSession() + "/" + NameFile;
  // A folder called player is no name file (the name then lives in the data folder).
  if (PlayedFromItsOwnFolder() && Present(NameFile) && !platform::IsFolder(NameFile)) return NameFile;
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
  if (!NameFolderOfTheSession().empty()) return NameFolderOfTheSession() + "/" + SecondNameFile;
  const std::string beside = TextOf(PathOf(NameFilePath()).parent_path() / SecondNameFile);
  // A folder called player2 is no name file either: the second name then lives in the data folder.
  const std::string home = DataHome();
  if (platform::IsFolder(beside) && !home.empty()) return home + "/" + DataFolderName + "/" + SecondNameFile;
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
