// Text and binary files as the game uses them. Every operation is checked: a failure ends the program
// through the run-time stop (runtime.h) naming the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// A binary file read in counted blocks; only a regular file is opened (anything else is refused as a
// file that may not be read, so that a FIFO never blocks).
class BinaryFile {
 public:
  // Opens name for reading; a failure is a run-time stop.
  explicit BinaryFile(const std::string& name);
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  // Reads up to count bytes and returns how many arrived; a read fault is a run-time stop.
  std::size_t Read(void* into, std::size_t count);
  // Reads exactly count bytes; fewer is a run-time stop (read error).
  void ReadExactly(void* into, std::size_t count);
  // True when no byte is left.
  bool Eof();

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
};

// Reads every byte of the file into text, but never more than limit bytes (an endless file, /dev/zero or a
// pipe, stops there); 0, or the errno of the failure, with opened telling whether the file could be opened
// at all. With regularOnly anything but a regular file (a FIFO, a device, a folder) is refused unopened,
// as a file that may not be read (EACCES), so that none can block. The one routine that reads a whole
// file, for the name file, the settings file and the scripts.
int ReadWholeFile(const std::string& name, std::string& text, bool& opened, std::size_t limit = SIZE_MAX,
                  bool regularOnly = false);
// Reads the whole file in pieces of at most 64 KB, each handed to take as it comes, so that a file of any
// size is read in bounded memory; 0, or the errno of the failure, with opened and regularOnly as for
// ReadWholeFile. For a file that may outgrow any limit (the match history).
int ReadFileInPieces(const std::string& name, bool& opened, const std::function<void(const char*, std::size_t)>& take,
                     bool regularOnly = false);
// Every character of a regular text file up to limit, line ends included; nullopt when the file does not
// exist. Other read failures, and anything that is not a regular file, are run-time stops.
std::optional<std::string> ReadTextFileIfPresent(const std::string& name, std::size_t limit = SIZE_MAX);
// Replaces the file's contents with text (no line end added) so that a failed or interrupted write never
// loses the old contents: a new file of a unique name beside it is written, flushed, given the old one's
// permissions and renamed over it, and the folder flushed. A link stays and the file it leads to gets the
// text; a file the player may not write is a run-time stop, untouched; where no file can be made beside it
// (a folder the player may not write) the file is rewritten in place. Any other failure is a run-time stop
// with the old file intact. A file that does not exist yet is made, never through a planted link. A file
// with hard links is rewritten in place, so that every name keeps it.
void RewriteTextFile(const std::string& name, const std::string& text);
// The same rewrite by the same rules, for a file whose failure is not a run-time stop (the window's
// settings): 0, or the errno of the failure with failed naming the step ("cannot write", "cannot create").
int ReplaceFileText(const std::string& name, const std::string& text, const char*& failed);
// Makes the folders on the way to path that do not exist yet, private to the user; a failure is a
// run-time stop naming the folder.
void MakeFoldersFor(const std::string& path);
