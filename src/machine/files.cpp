// Text and binary files, every operation checked: a failure is a run-time stop naming the file.
#include "machine/files.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "machine/runtime.h"

namespace {
// A missing folder on the way to the file is "path not found", a missing file "file not found".
bool FolderMissing(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  return ::access(name.substr(0, slash).c_str(), F_OK) != 0;
}

[[noreturn]] void FileStop(int err, int fallback, const std::string& what, const std::string& name) {
  int code = RunErrorFromErrno(err, fallback);
  if (code == ErrFileNotFound && FolderMissing(name)) code = ErrPathNotFound;
  RunError(code, what + " " + name, RunErrorText(code));
}
}  // namespace

BinaryFile::BinaryFile(const std::string& name) : name_(name) {
  file_ = std::fopen(name.c_str(), "rb");
  if (file_ == nullptr) FileStop(errno, ErrFileNotFound, "cannot open", name);
}

BinaryFile::~BinaryFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t BinaryFile::Read(void* into, std::size_t count) {
  const std::size_t got = std::fread(into, 1, count, file_);
  if (got < count && std::ferror(file_)) FileStop(errno, ErrReadFault, "cannot read", name_);
  return got;
}

void BinaryFile::ReadExactly(void* into, std::size_t count) {
  if (Read(into, count) != count) RunError(ErrReadFault, "cannot read " + name_, "file ends early");
}

bool BinaryFile::Eof() {
  const int c = std::fgetc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) FileStop(errno, ErrReadFault, "cannot read", name_);
    return true;
  }
  std::ungetc(c, file_);
  return false;
}

int ReadWholeFile(const std::string& name, std::string& text, bool& opened) {
  text.clear();
  std::FILE* file = std::fopen(name.c_str(), "rb");
  opened = file != nullptr;
  if (file == nullptr) return errno != 0 ? errno : EIO;
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  const bool failed = std::ferror(file) != 0;
  const int err = errno != 0 ? errno : EIO;
  std::fclose(file);
  return failed ? err : 0;
}

std::optional<std::string> ReadTextFileIfPresent(const std::string& name) {
  std::string text;
  bool opened = false;
  const int err = ReadWholeFile(name, text, opened);
  if (err == 0) return text;
  if (opened) FileStop(err, ErrReadFault, "cannot read", name);
  if (err == ENOENT) return std::nullopt;
  FileStop(err, ErrFileNotFound, "cannot open", name);
}

void RewriteTextFile(const std::string& name, const std::string& text) {
  // The new text goes into a file beside the old one, which is replaced only once the new one is
  // safely on disk: a full disk or a crash never leaves the player without a name file.
  const std::string fresh = name + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) FileStop(errno, ErrWriteFault, "cannot create", fresh);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(fresh.c_str());
      FileStop(err, ErrWriteFault, "cannot write", fresh);
    }
    done += static_cast<std::size_t>(wrote);
  }
  const bool synced = ::fsync(fd) == 0;
  int err = errno;
  const bool closed = ::close(fd) == 0;
  if (synced) err = errno;
  if (!synced || !closed) {
    ::unlink(fresh.c_str());
    FileStop(err, ErrWriteFault, "cannot write", fresh);
  }
  if (::rename(fresh.c_str(), name.c_str()) != 0) {
    err = errno;
    ::unlink(fresh.c_str());
    FileStop(err, ErrWriteFault, "cannot replace", name);
  }
}
