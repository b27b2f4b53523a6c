// Text and binary files, every operation checked: a failure is a run-time stop naming the file.
#include "machine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <vector>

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

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that name leads to through any chain of links (name itself when it is none); the file
// need not exist yet. 0, or the errno (a loop of links, a link that cannot be read).
int LinkTarget(const std::string& name, std::string& path) {
  path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    std::string to(4096, '\0');
    const ssize_t got = ::readlink(path.c_str(), to.data(), to.size());
    if (got < 0) return errno;
    if (got == 0 || static_cast<std::size_t>(got) >= to.size()) return ENAMETOOLONG;
    to.resize(static_cast<std::size_t>(got));
    path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
  }
  return ELOOP;
}

// Opens name for reading. With regularOnly anything but a regular file (a folder, a FIFO, a device) is
// refused as a file that may not be read (EACCES) before it is opened, and opened without waiting, so a
// FIFO with no writer never blocks the game; -1 with err set on failure.
int OpenForReading(const std::string& name, bool regularOnly, int& err) {
  struct stat st {};
  if (regularOnly && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    err = EACCES;
    return -1;
  }
  int fd = -1;
  // A quit signal that arrives meanwhile is the game's to answer later, not a file that is not there (the
  // open that never waits is tried again; a script from a pipe is left to the signal, which ends its wait).
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  } while (fd < 0 && errno == EINTR && regularOnly);
  if (fd < 0) {
    err = errno != 0 ? errno : EIO;
    return -1;
  }
  if (regularOnly) {
    // Swapped for something else since it was looked at: refused all the same.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      err = EACCES;
      return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return fd;
}

}  // namespace

int WriteAndClose(int fd, const std::string& text) {
  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    if (wrote == 0) err = EIO;  // no progress at all would loop for ever
    done += static_cast<std::size_t>(wrote);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

namespace {
// Flushes the folder's entries to disk, so that a file made or renamed in it is there after a crash;
// 0 or the errno. A folder that cannot be opened or flushed as such is left to the system.
int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int err = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
  ::close(fd);
  return err;
}

// Gives the fresh file the old one's permissions, and its owner and group when they differ; false
// when the system refuses.
bool TakeOverAttributes(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Rewrites the existing file where it is: its contents are lost if the write fails, so this is only
// for a file that cannot be replaced. 0 or the errno.
int RewriteInPlace(const std::string& target, const std::string& text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  return WriteAndClose(fd, text);
}

// Makes the file that did not exist yet, never through a link planted in its place; a failed write
// takes the half-written file away again. 0 or the errno, with failed naming the step.
int WriteNewFile(const std::string& target, const std::string& text, const char*& failed) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    failed = "cannot create";
    return errno;
  }
  const int err = WriteAndClose(fd, text);
  if (err != 0) {
    ::unlink(target.c_str());
    return err;
  }
  return SyncFolder(FolderOf(target));
}
}  // namespace

BinaryFile::BinaryFile(const std::string& name) : name_(name) {
  int err = 0;
  const int fd = OpenForReading(name, true, err);
  if (fd < 0) FileStop(err, ErrFileNotFound, "cannot open", name);
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    err = errno;
    ::close(fd);
    FileStop(err, ErrFileNotFound, "cannot open", name);
  }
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

int ReadWholeFile(const std::string& name, std::string& text, bool& opened, std::size_t limit, bool regularOnly) {
  text.clear();
  int err = 0;
  const int fd = OpenForReading(name, regularOnly, err);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  if (fd >= 0 && file == nullptr) {
    err = errno;
    ::close(fd);
  }
  opened = file != nullptr;
  if (file == nullptr) return err != 0 ? err : EIO;
  // A file of known size is taken in one piece; an endless one (a device, a pipe) only up to the limit.
  struct stat st {};
  if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    text.reserve(std::min(static_cast<std::size_t>(st.st_size), limit));
  char block[4096];
  std::size_t got = 0;
  while (text.size() < limit && (got = std::fread(block, 1, std::min(sizeof block, limit - text.size()), file)) > 0)
    text.append(block, got);
  const bool failed = std::ferror(file) != 0;
  err = errno != 0 ? errno : EIO;
  std::fclose(file);
  return failed ? err : 0;
}

int ReadFileInPieces(const std::string& name, bool& opened, const std::function<void(const char*, std::size_t)>& take,
                     bool regularOnly) {
  int err = 0;
  const int fd = OpenForReading(name, regularOnly, err);
  opened = fd >= 0;
  if (fd < 0) return err != 0 ? err : EIO;
  std::vector<char> block(std::size_t{64} << 10);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      err = errno != 0 ? errno : EIO;
      ::close(fd);
      return err;
    }
    if (got == 0) break;
    take(block.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return 0;
}

std::optional<std::string> ReadTextFileIfPresent(const std::string& name, std::size_t limit) {
  std::string text;
  bool opened = false;
  const int err = ReadWholeFile(name, text, opened, limit, true);
  if (err == 0) return text;
  if (opened) FileStop(err, ErrReadFault, "cannot read", name);
  if (err == ENOENT) return std::nullopt;
  FileStop(err, ErrFileNotFound, "cannot open", name);
}

void MakeFoldersFor(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string folder = path.substr(0, slash);
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return;
  MakeFoldersFor(folder);
  // Made private to the user, as the user's data folders are.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) FileStop(errno, ErrWriteFault, "cannot create", folder);
}

int ReplaceFileText(const std::string& name, const std::string& text, const char*& failed) {
  failed = "cannot write";
  // A link keeps pointing where it did: the file it leads to gets the text.
  std::string target;
  if (const int err = LinkTarget(name, target); err != 0) return err;
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) return errno != ENOENT ? errno : WriteNewFile(target, text, failed);
  if (!S_ISREG(old.st_mode)) return EISDIR;
  // A file the player may not write stays as it is, though its folder would let it be replaced.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  // A file with other names (hard links) keeps them all only when it is rewritten where it is.
  if (old.st_nlink > 1) return RewriteInPlace(target, text);

  // The new text goes into a file of its own beside the old one, made under a name no one else can
  // have chosen or planted a link at, and replaces the old one only once it is safely on disk: a full
  // disk or a crash never leaves the player without the file.
  const std::string folder = FolderOf(target);
  std::string fresh = folder + "/." + target.substr(target.find_last_of('/') + 1) + ".XXXXXX";
  const int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
  if (fd < 0) {
    // A folder the player may not write still leaves the file itself to be rewritten where it is.
    if (errno == EACCES || errno == EPERM) return RewriteInPlace(target, text);
    return errno;
  }
  if (!TakeOverAttributes(fd, old)) {
    // Where the new file cannot have the old one's owner, group and permissions, the old one is
    // rewritten in place, which keeps them all.
    ::close(fd);
    ::unlink(fresh.c_str());
    return RewriteInPlace(target, text);
  }
  int err = WriteAndClose(fd, text);
  if (err != 0) {
    ::unlink(fresh.c_str());
    return err;
  }
  if (::rename(fresh.c_str(), target.c_str()) != 0) {
    err = errno;
    ::unlink(fresh.c_str());
    failed = "cannot replace";
    return err;
  }
  return SyncFolder(folder);
}

void RewriteTextFile(const std::string& name, const std::string& text) {
  const char* failed = "cannot write";
  if (const int err = ReplaceFileText(name, text, failed); err != 0) FileStop(err, ErrWriteFault, failed, name);
}
