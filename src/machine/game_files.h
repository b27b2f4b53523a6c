// Where the game's own files are: the two pictures, looked for in the working folder and then in the
// data folders, and the name file, in the working folder or the user's data folder.
#pragma once
#include <string>
#include <vector>

// The folders a picture is looked for in after the working folder, in order: $RIMBLAZE_DATA, the
// installed data folder ../share/rimblaze beside the executable, $XDG_DATA_HOME/rimblaze (default
// ~/.local/share/rimblaze), then each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share)
// with /rimblaze added. Unset or empty variables, and relative XDG folders, are skipped.
std::vector<std::string> PictureFolders();
// The path a picture is read from: the name itself when the working folder has it (or when it names a
// folder of its own), else the first of PictureFolders that has it, else the name itself, so that the
// failed open names the file as the game always has. Called by LoadScreenPicture on every load.
std::string PicturePath(const std::string& fileName);
// True when the game is played from its own folder: the working folder holds both pictures as files.
bool PlayedFromItsOwnFolder();
// The name file: "player" in the working folder when the game is played from its own folder and a
// "player" is there (anything but a folder, so stored names keep working); anywhere else a "player" in
// the working folder is the user's own file, and the name lives in $XDG_DATA_HOME/rimblaze/player
// (~/.local/share/rimblaze/player when the variable is unset, empty or relative). Called by the name
// entry each time it reads or writes the name.
std::string NameFilePath();
// The record of every match played in the window or the page: $XDG_DATA_HOME/rimblaze/history.tsv
// (~/.local/share/rimblaze/history.tsv); empty without any home.
std::string HistoryFilePath();
// The second player's name file, "player2" in the folder NameFilePath names (the working folder when that
// is a bare "player"), unless a folder has that name there: then the data folder's. Called by the
// two-player title each time it reads or writes the second name.
std::string SecondNameFilePath();

// An online game or its replay keeps both names in a folder of its own (folder/player, folder/player2), so
// that both sides' games read the names they agreed and neither touches the player's own files; "" goes
// back to the player's files.
void UseNameFilesIn(const std::string& folder);

// The files a run reads and rewrites, as they are found now: the name file and the pictures.
struct GameFilesInUse {
  std::string nameFile;
  std::string secondNameFile;         // the second player's, beside it
  std::vector<std::string> pictures;  // court.scn and dunk.scn, each where PicturePath finds it
  std::string historyFile;            // the record of the matches; empty when there is none
};
// The name file and the pictures the game is using; for telling apart a path that would overwrite them.
GameFilesInUse FindGameFilesInUse();
