// Text and binary files, every operation checked: a failure is a run-time stop naming the file.
#include "machine/files.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "machine/platform.h"
#include "machine/runtime.h"

namespace {
// A missing folder on the way to the file is "path not found", a missing file "file not found".
bool FolderMissing(const std::string& name) {
  // A name with no separator, or whose only one is its first character, has no folder to check and
  // counts as not missing; for "a/b/names.txt" the folder tested is "a/b".
  const std::size_t slash = platform::LastSeparator(name);
  if (slash == std::string::npos || slash == 0) return false;
  return !platform::Reachable(name.substr(0, slash));
}

[[noreturn]] void FileStop(int err, int fallback, const std::string& what, const std::string& name) {
  // The fallback goes along with err to RunErrorFromErrno. Only a "file not found" result is
  // looked at again, since the same errno can also mean that a folder on the way is absent.
  int code = RunErrorFromErrno(err, fallback);
  if (code == ErrFileNotFound && FolderMissing(name)) code = ErrPathNotFound;
  RunError(code, what + " " + name, RunErrorText(code));
}
}  // namespace

BinaryFile::BinaryFile(const std::string& name) : name_(name) {
  int err = 0;
  file_ = platform::OpenForReading(name, true, err);
  if (file_ == nullptr) FileStop(err, ErrFileNotFound, "cannot open", name);
}

BinaryFile::~BinaryFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t BinaryFile::Read(void* into, std::size_t count) {
  const std::size_t got = std::fread(into, 1, count, file_);
  // A short count alone is no failure, as the end of the file gives one too; only the stream's
  // error flag tells a fault apart.
  if (got < count && std::ferror(file_)) FileStop(errno, ErrReadFault, "cannot read", name_);
  return got;
}

void BinaryFile::ReadExactly(void* into, std::size_t count) {
  if (Read(into, count) != count) RunError(ErrReadFault, "cannot read " + name_, "file ends early");
}

// Looks ahead by taking one byte and pushing it back, so the next Read still gets it. The end is
// thus seen before a read has run into it.
bool BinaryFile::Eof() {
  const int c = std::fgetc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) FileStop(errno, ErrReadFault, "cannot read", name_);
    return true;
  }
  std::ungetc(c, file_);
  return false;
}

int ReadWholeFile(const std::string& name, std::string& text, bool& opened, std::size_t limit, bool regularOnly) {
  text.clear();
  int err = 0;
  std::FILE* file = platform::OpenForReading(name, regularOnly, err);
  opened = file != nullptr;
  // EIO stands in when errno was left at 0, so a failure never comes back as the 0 of success.
  if (file == nullptr) return err != 0 ? err : EIO;
  // A file of known size is taken in one piece; an endless one (a device, a pipe) only up to the limit.
  if (const std::int64_t size = platform::RegularSize(file); size > 0)
    text.reserve(std::min(static_cast<std::size_t>(size), limit));
  char block[4096];
  std::size_t got = 0;
  // Each piece is cut to what the limit still allows: with a limit of 5000 the reads ask for 4096,
  // then 904, and the loop ends. Stopping at the limit returns 0, as reaching the end does.
  while (text.size() < limit && (got = std::fread(block, 1, std::min(sizeof block, limit - text.size()), file)) > 0)
    text.append(block, got);
  // The error flag and errno are taken before fclose, which ends the stream and may change errno.
  const bool failed = std::ferror(file) != 0;
  err = errno != 0 ? errno : EIO;
  std::fclose(file);
  return failed ? err : 0;
}

// Pieces are handed over before the outcome is known, so take may already have had part of the
// file when an errno is returned.
int ReadFileInPieces(const std::string& name, bool& opened, const std::function<void(const char*, std::size_t)>& take,
                     bool regularOnly) {
  int err = 0;
  std::FILE* file = platform::OpenForReading(name, regularOnly, err);
  opened = file != nullptr;
  if (file == nullptr) return err != 0 ? err : EIO;
  std::vector<char> block(std::size_t{64} << 10);
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) take(block.data(), got);
  const bool failed = std::ferror(file) != 0;
  err = errno != 0 ? errno : EIO;
  std::fclose(file);
  return failed ? err : 0;
}

std::optional<std::string> ReadTextFileIfPresent(const std::string& name, std::size_t limit) {
  std::string text;
  bool opened = false;
  const int err = ReadWholeFile(name, text, opened, limit, true);
  if (err == 0) return text;
  if (opened) FileStop(err, ErrReadFault, "cannot read", name);
  // Only a file that could not be opened for ENOENT counts as absent.
  if (err == ENOENT) return std::nullopt;
  FileStop(err, ErrFileNotFound, "cannot open", name);
}

void MakeFoldersFor(const std::string& path) {
  const std::size_t slash = platform::LastSeparator(path);
  if (slash == std::string::npos || slash == 0) return;
  const std::string folder = path.substr(0, slash);
  if (platform::Reachable(folder)) return;
  // Outer folders come first: for "a/b/c.txt" this call makes "a" before "a/b" is made below. The
  // recursion ends at the first folder that can be reached.
  MakeFoldersFor(folder);
  // Made private to the user, as the user's data folders are.
  if (const int err = platform::MakeFolder(folder); err != 0 && err != EEXIST)
    FileStop(err, ErrWriteFault, "cannot create", folder);
}

int ReplaceFileText(const std::string& name, const std::string& text, const char*& failed) {
  return platform::ReplaceFileText(name, text, failed);
}

void RewriteTextFile(const std::string& name, const std::string& text) {
  // The step named here stands unless the platform's routine puts another in its place.
  const char* failed = "cannot write";
  if (const int err = ReplaceFileText(name, text, failed); err != 0) FileStop(err, ErrWriteFault, failed, name);
}
