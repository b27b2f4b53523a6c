// Text and binary files, every operation checked: a failure is a run-time stop naming the file.
#include "machine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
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

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that name leads to through any chain of links (name itself when it is none); the file
// need not exist yet. A loop of links is a run-time stop.
std::string LinkTarget(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string to(4096, '\0');
    const ssize_t got = ::readlink(path.c_str(), to.data(), to.size());
    if (got < 0) FileStop(errno, ErrWriteFault, "cannot write", name);
    if (got == 0 || static_cast<std::size_t>(got) >= to.size())
      FileStop(ENAMETOOLONG, ErrWriteFault, "cannot write", name);
    to.resize(static_cast<std::size_t>(got));
    path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
  }
  FileStop(ELOOP, ErrWriteFault, "cannot write", name);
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
// for a file that cannot be replaced.
void RewriteInPlace(const std::string& target, const std::string& name, const std::string& text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) FileStop(errno, ErrWriteFault, "cannot write", name);
  const int err = WriteAndClose(fd, text);
  if (err != 0) FileStop(err, ErrWriteFault, "cannot write", name);
}

// Makes the file that did not exist yet, never through a link planted in its place; a failed write
// takes the half-written file away again.
void WriteNewFile(const std::string& target, const std::string& name, const std::string& text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) FileStop(errno, ErrWriteFault, "cannot create", name);
  int err = WriteAndClose(fd, text);
  if (err != 0) {
    ::unlink(target.c_str());
    FileStop(err, ErrWriteFault, "cannot write", name);
  }
  err = SyncFolder(FolderOf(target));
  if (err != 0) FileStop(err, ErrWriteFault, "cannot write", name);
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

int ReadWholeFile(const std::string& name, std::string& text, bool& opened, std::size_t limit) {
  text.clear();
  std::FILE* file = std::fopen(name.c_str(), "rb");
  opened = file != nullptr;
  if (file == nullptr) return errno != 0 ? errno : EIO;
  // A file of known size is taken in one piece; an endless one (a device, a pipe) only up to the limit.
  struct stat st {};
  if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    text.reserve(std::min(static_cast<std::size_t>(st.st_size), limit));
  char block[4096];
  std::size_t got = 0;
  while (text.size() < limit && (got = std::fread(block, 1, std::min(sizeof block, limit - text.size()), file)) > 0)
    text.append(block, got);
  const bool failed = std::ferror(file) != 0;
  const int err = errno != 0 ? errno : EIO;
  std::fclose(file);
  return failed ? err : 0;
}

std::optional<std::string> ReadTextFileIfPresent(const std::string& name, std::size_t limit) {
  std::string text;
  bool opened = false;
  const int err = ReadWholeFile(name, text, opened, limit);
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

void RewriteTextFile(const std::string& name, const std::string& text) {
  // A link keeps pointing where it did: the file it leads to gets the text.
  const std::string target = LinkTarget(name);
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) FileStop(errno, ErrWriteFault, "cannot write", name);
    WriteNewFile(target, name, text);
    return;
  }
  if (!S_ISREG(old.st_mode)) FileStop(EISDIR, ErrWriteFault, "cannot write", name);
  // A file the player may not write stays as it is, though its folder would let it be replaced.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    FileStop(errno, ErrWriteFault, "cannot write", name);

  // The new text goes into a file of its own beside the old one, made under a name no one else can
  // have chosen or planted a link at, and replaces the old one only once it is safely on disk: a full
  // disk or a crash never leaves the player without a name file.
  const std::string folder = FolderOf(target);
  std::string fresh = folder + "/." + target.substr(target.find_last_of('/') + 1) + ".XXXXXX";
  const int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
  if (fd < 0) {
    // A folder the player may not write still leaves the file itself to be rewritten where it is.
    if (errno == EACCES || errno == EPERM) return RewriteInPlace(target, name, text);
    FileStop(errno, ErrWriteFault, "cannot write", name);
  }
  if (!TakeOverAttributes(fd, old)) {
    // Where the new file cannot have the old one's owner, group and permissions, the old one is
    // rewritten in place, which keeps them all.
    ::close(fd);
    ::unlink(fresh.c_str());
    return RewriteInPlace(target, name, text);
  }
  int err = WriteAndClose(fd, text);
  if (err != 0) {
    ::unlink(fresh.c_str());
    FileStop(err, ErrWriteFault, "cannot write", name);
  }
  if (::rename(fresh.c_str(), target.c_str()) != 0) {
    err = errno;
    ::unlink(fresh.c_str());
    FileStop(err, ErrWriteFault, "cannot replace", name);
  }
  err = SyncFolder(folder);
  if (err != 0) FileStop(err, ErrWriteFault, "cannot write", name);
}
