// The operating system's part for Linux and the other POSIX systems (the Windows form is platform_windows.cpp).
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "machine/platform.h"

namespace platform {
namespace {
// The variable's value, or empty when it is unset.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The user's home: $HOME when it is an absolute path (a relative one would put the user's files wherever
// the game was started), else the home the password database names; empty when neither says.
std::string HomeFolder() {
  const std::string home = Env("HOME");
  if (!home.empty() && home.front() == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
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

// Writes all of text to the open file fd, flushes it to disk and closes it; 0, or the errno of the first
// failure. The one write of a whole file, for the name file's rewrite and the window's settings file.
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

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void PrepareStandardStreams() {}

void OnQuitSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);  // the terminal that started the game was closed
}

void PauseForSignal() { ::pause(); }

std::string PlayerFilesHelp() {
  return "The window's settings and key bindings are kept in $XDG_CONFIG_HOME/rimblaze/rimblaze.conf,\n"
         "the matches in $XDG_DATA_HOME/rimblaze/history.tsv (see rimblaze(6)).\n";
}

std::tm LocalTime(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::size_t LastSeparator(const std::string& path) { return path.find_last_of('/'); }

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty without a home.
std::string DataHome() {
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share";
}

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty without either.
std::string ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return std::string(home) + "/.config";
  return "";
}

std::vector<std::string> SystemDataFolders() {
  std::vector<std::string> folders;
  std::string dirs = Env("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    std::string dir = dirs.substr(from, colon - from);
    from = colon + 1;
    if (dir.empty() || dir.front() != '/') continue;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    folders.push_back(dir);
  }
  return folders;
}

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.parent_path().string();
}

bool Present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool Reachable(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool RegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NotPlainFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A device (/dev/null, /dev/full) or a pipe holds nothing that writing could lose: any number of outputs
  // may go there.
  if (fs::exists(a, error) && !fs::is_regular_file(a, error) && !fs::is_directory(a, error)) return false;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
  const fs::path left = fs::weakly_canonical(fs::absolute(a, error), error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(fs::absolute(b, error), error);
  return !error && left == right;
}

int MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno; }

// Opens name for reading. With regularOnly anything but a regular file (a folder, a FIFO, a device) is
// refused as a file that may not be read (EACCES) before it is opened, and opened without waiting, so a
// FIFO with no writer never blocks the game; -1 with err set on failure.
int OpenDescriptor(const std::string& name, bool regularOnly, int& err) {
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

std::FILE* OpenForReading(const std::string& name, bool regularOnly, int& err) {
  const int fd = OpenDescriptor(name, regularOnly, err);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    err = errno;
    ::close(fd);
  }
  return file;
}

std::int64_t RegularSize(std::FILE* file) {
  struct stat st {};
  if (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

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

std::string AppendWhole(const std::string& path,
                        const std::function<std::string(std::int64_t size, char last)>& compose) {
  // Only a plain file is written: a device or a pipe in its place is left alone.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "not a plain file";
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return std::strerror(errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return "not a plain file";
  }
  char last = '\n';
  if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
  const std::string text = compose(st.st_size, last);
  // One write: the line is in the file whole or not at all (a short write is taken back).
  const ssize_t wrote = ::write(fd, text.data(), text.size());
  std::string why;
  if (wrote != static_cast<ssize_t>(text.size())) {
    why = wrote < 0 ? std::strerror(errno) : "the disk is full";
    if (wrote > 0 && ::ftruncate(fd, st.st_size) != 0) why += "; a part of the line is left";
  }
  // On the disk before the game goes on (in the browser: stored in its IndexedDB).
  if (why.empty() && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) why = std::strerror(errno);
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  return why;
}

// A lock on the folder (flock), let go of when the folder is closed.
FolderLock::FolderLock(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  handle_ = fd;
  if (fd < 0) return;  // a folder that cannot be opened is written without the lock
  for (int tries = 0; tries < 500; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    const timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
  busy_ = true;
}

FolderLock::~FolderLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing lets go of the lock
}

void WithSignalsBlocked(const std::function<void()>& start) {
  sigset_t all{}, before{};
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  start();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

namespace {
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// The sound library SDL loads prints its own lines on stderr when there is no card; the game's one
// line says all there is to say. Its handler is set here, in the copy SDL will load, which stays.
void QuietSoundSystem() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;  // no ALSA: nothing to quieten
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
}

}  // namespace platform
