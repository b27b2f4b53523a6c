// The operating system's part for Windows (the POSIX form is platform_posix.cpp): wide-character calls
// under UTF-8 paths, %APPDATA% for the player's files, the console's Ctrl+C and close as quit signals.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "machine/platform.h"

namespace platform {
namespace {
// UTF-8 into the wide form the system's calls take.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// The system's wide text as UTF-8.
std::string Narrow(const wchar_t* wide) {
  if (wide == nullptr || wide[0] == L'\0') return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

// The system's path with the game's separator: the rest of the code joins and splits at '/', which
// Windows takes as well as '\'.
std::string Forward(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The errno that stands nearest to the system's error code.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
  }
}

// The variable's value as UTF-8, or empty when it is unset.
std::string Env(const wchar_t* name) { return Narrow(_wgetenv(name)); }

// The file's attributes, or INVALID_FILE_ATTRIBUTES when nothing has the name.
DWORD Attributes(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

// Opens path to look at it (never to read or write it): a device (NUL, CON) opens too.
HANDLE OpenToLook(const std::string& path) {
  return CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// True when path opens as something other than a file or folder on a disk (NUL, CON, a pipe).
bool IsDevice(const std::string& path) {
  const HANDLE h = OpenToLook(path);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(h) != FILE_TYPE_DISK;
  CloseHandle(h);
  return device;
}

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// Writes all of text to fd, flushes it to disk and closes it; 0, or the errno of the first failure.
int WriteAndClose(int fd, const std::string& text) {
  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < text.size()) {
    const std::size_t chunk = std::min<std::size_t>(text.size() - done, 1u << 30);
    const int wrote = ::_write(fd, text.data() + done, static_cast<unsigned>(chunk));
    if (wrote < 0) err = errno;
    if (wrote == 0) err = EIO;
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
  if (err == 0 && ::_commit(fd) != 0) err = errno;
  if (::_close(fd) != 0 && err == 0) err = errno;
  return err;
}

// Opens path for writing, binary, made new when exclusive; -1 with errno set.
int OpenToWrite(const std::string& path, bool exclusive) {
  const int flags = _O_WRONLY | _O_BINARY | _O_NOINHERIT | (exclusive ? _O_CREAT | _O_EXCL : _O_TRUNC);
  return ::_wopen(Wide(path).c_str(), flags, _S_IREAD | _S_IWRITE);
}

// Rewrites the existing file where it is (only for a file that cannot be replaced). 0 or the errno.
int RewriteInPlace(const std::string& target, const std::string& text) {
  const int fd = OpenToWrite(target, false);
  if (fd < 0) return errno;
  return WriteAndClose(fd, text);
}

// The quit signals' handler, called from the console's own thread.
std::atomic<void (*)(int)> quitHandler{nullptr};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  void (*handler)(int) = quitHandler.load();
  if (handler == nullptr) return FALSE;
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    handler(SIGINT);
    return TRUE;
  }
  // The console closed, the user logged off or the system shuts down: the process ends when this
  // returns, so the game is given the time it takes to end by itself.
  handler(SIGTERM);
  Sleep(5000);
  return TRUE;
}
}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return {argv, argv + argc};
  }
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

void PrepareStandardStreams() {
  // A window program has no console of its own: it joins the console of the program that started it, if
  // any (so that Ctrl+C and the console's close reach it there, however its output goes), and standard
  // output and error that lead nowhere (not to a file or a pipe) go to that console.
  const auto nowhere = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN;
  };
  const bool outNowhere = nowhere(STD_OUTPUT_HANDLE), errNowhere = nowhere(STD_ERROR_HANDLE);
  const bool joined = AttachConsole(ATTACH_PARENT_PROCESS) != 0 || GetLastError() == ERROR_ACCESS_DENIED;
  if (joined) {
    if (outNowhere && std::freopen("CONOUT$", "w", stdout) != nullptr) std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (errNowhere) std::freopen("CONOUT$", "w", stderr);
  }
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

void OnQuitSignals(void (*handler)(int)) {
  quitHandler = handler;
  SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

void PauseForSignal() { Sleep(10); }

std::string PlayerFilesHelp() {
  return "The window's settings and key bindings are kept in %APPDATA%\\rimblaze\\rimblaze.conf,\n"
         "the matches in %APPDATA%\\rimblaze\\history.tsv (see README.txt).\n";
}

std::tm LocalTime(std::time_t now) {
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':' &&
         (path[2] == '/' || path[2] == '\\');
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string DataHome() {
  const std::string appData = Env(L"APPDATA");
  return IsAbsolute(appData) ? Forward(appData) : "";
}

std::string ConfigHome() { return DataHome(); }

std::vector<std::string> SystemDataFolders() { return {}; }

std::string ExecutableFolder() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (got == 0) return "";
    if (got < exe.size()) {
      exe.resize(got);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  const std::string path = Forward(Narrow(exe.c_str()));
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool Present(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool Reachable(const std::string& path) { return Present(path); }

bool RegularFile(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !IsDevice(path);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool NotPlainFile(const std::string& path) { return IsFolder(path) || IsDevice(path); }

bool SameFile(const std::string& a, const std::string& b) {
  // A device (NUL) or a pipe holds nothing that writing could lose: any number of outputs may go there.
  if (IsDevice(a)) return false;
  const HANDLE left = OpenToLook(a);
  const HANDLE right = OpenToLook(b);
  bool same = false;
  bool known = false;
  if (left != INVALID_HANDLE_VALUE && right != INVALID_HANDLE_VALUE) {
    // One file has one volume serial and one file index, whatever names lead to it.
    BY_HANDLE_FILE_INFORMATION l{}, r{};
    if (GetFileInformationByHandle(left, &l) != 0 && GetFileInformationByHandle(right, &r) != 0) {
      known = true;
      same = l.dwVolumeSerialNumber == r.dwVolumeSerialNumber && l.nFileIndexHigh == r.nFileIndexHigh &&
             l.nFileIndexLow == r.nFileIndexLow;
    }
  }
  if (left != INVALID_HANDLE_VALUE) CloseHandle(left);
  if (right != INVALID_HANDLE_VALUE) CloseHandle(right);
  if (known) return same;
  // Not both there yet: the same full path, letters of either case alike.
  auto full = [](const std::string& path) {
    const std::wstring wide = Wide(path);
    std::wstring out(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr) + 1, L'\0');
    out.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr));
    CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
    for (wchar_t& c : out)
      if (c == L'/') c = L'\\';
    return out;
  };
  const std::wstring l = full(a);
  return !l.empty() && l == full(b);
}

int MakeFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0 ? 0 : ErrnoOf(GetLastError());
}

std::FILE* OpenForReading(const std::string& name, bool regularOnly, int& err) {
  if (regularOnly && Present(name) && !RegularFile(name)) {
    err = EACCES;
    return nullptr;
  }
  if (regularOnly && IsDevice(name)) {
    err = EACCES;
    return nullptr;
  }
  errno = 0;
  std::FILE* file = ::_wfopen(Wide(name).c_str(), L"rbN");
  if (file == nullptr) err = errno != 0 ? errno : EIO;
  return file;
}

std::int64_t RegularSize(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK || GetFileSizeEx(handle, &size) == 0) return -1;
  return size.QuadPart;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  std::wstring wideMode = Wide(mode);
  if (wideMode.find(L'b') == std::wstring::npos) wideMode += L'b';
  return ::_wfopen(Wide(path).c_str(), wideMode.c_str());
}

int ReplaceFileText(const std::string& name, const std::string& text, const char*& failed) {
  failed = "cannot write";
  const DWORD attributes = Attributes(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return ErrnoOf(error);
    // A new file; a failed write takes the half-written file away again.
    const int fd = OpenToWrite(name, true);
    if (fd < 0) {
      failed = "cannot create";
      return errno;
    }
    const int err = WriteAndClose(fd, text);
    if (err != 0) DeleteFileW(Wide(name).c_str());
    return err;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || IsDevice(name)) return EISDIR;
  // A file the player may not write stays as it is.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;

  // The new text goes into a file of its own beside the old one and replaces it only once it is safely
  // on disk: a full disk or a crash never leaves the player without the file.
  const std::string folder = FolderOf(name);
  const std::string base = name.substr(LastSeparator(name) + 1);
  std::string fresh;
  int fd = -1;
  for (unsigned tries = 0; fd < 0 && tries < 100; ++tries) {
    fresh = folder + "/." + base + "." + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount64() + tries);
    fd = OpenToWrite(fresh, true);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // A folder the player may not write still leaves the file itself to be rewritten where it is.
    if (errno == EACCES) return RewriteInPlace(name, text);
    return errno;
  }
  if (const int err = WriteAndClose(fd, text); err != 0) {
    DeleteFileW(Wide(fresh).c_str());
    return err;
  }
  const std::wstring target = Wide(name);
  const std::wstring replacement = Wide(fresh);
  if (ReplaceFileW(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) !=
      0)
    return 0;
  if (MoveFileExW(replacement.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return 0;
  const int err = ErrnoOf(GetLastError());
  DeleteFileW(replacement.c_str());
  failed = "cannot replace";
  return err;
}

std::string AppendWhole(const std::string& path,
                        const std::function<std::string(std::int64_t size, char last)>& compose) {
  // Only a plain file is written: a device or a folder in its place is left alone.
  if (NotPlainFile(path)) return "not a plain file";
  const std::wstring wide = Wide(path);
  // Opened for appending only, every write goes to the end of the file as one piece, whoever else appends.
  const HANDLE h =
      CreateFileW(wide.c_str(), FILE_READ_DATA | FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::strerror(ErrnoOf(GetLastError()));
  LARGE_INTEGER size{};
  if (GetFileType(h) != FILE_TYPE_DISK || GetFileSizeEx(h, &size) == 0) {
    CloseHandle(h);
    return "not a plain file";
  }
  char last = '\n';
  if (size.QuadPart > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>((size.QuadPart - 1) & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
    DWORD got = 0;
    if (ReadFile(h, &last, 1, &got, &at) == 0 || got != 1) last = '\n';
  }
  const std::string text = compose(size.QuadPart, last);
  DWORD wrote = 0;
  const bool whole =
      WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) != 0 && wrote == text.size();
  std::string why;
  if (!whole) {
    why = wrote == 0 ? std::strerror(ErrnoOf(GetLastError())) : "the disk is full";
    if (wrote > 0) {
      // The part that went in is taken back.
      const HANDLE cut = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (cut == INVALID_HANDLE_VALUE || SetFilePointerEx(cut, size, nullptr, FILE_BEGIN) == 0 ||
          SetEndOfFile(cut) == 0)
        why += "; a part of the line is left";
      if (cut != INVALID_HANDLE_VALUE) CloseHandle(cut);
    }
  }
  if (why.empty() && FlushFileBuffers(h) == 0) why = std::strerror(ErrnoOf(GetLastError()));
  CloseHandle(h);
  return why;
}

// A lock (LockFileEx) on a file of the folder's that goes when the last game holding it lets go.
FolderLock::FolderLock(const std::string& path) {
  const std::wstring lockFile = Wide(FolderOf(path) + "/.rimblaze.lock");
  const HANDLE h = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  handle_ = reinterpret_cast<std::intptr_t>(h);
  if (h == INVALID_HANDLE_VALUE) return;  // a folder that cannot be written is written without the lock
  for (int tries = 0; tries < 500; ++tries) {
    OVERLAPPED whole{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) != 0) return;
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return;
    Sleep(10);
  }
  busy_ = true;
}

FolderLock::~FolderLock() {
  const auto h = reinterpret_cast<HANDLE>(handle_);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);  // closing lets go of the lock
}

void WithSignalsBlocked(const std::function<void()>& start) { start(); }

void QuietSoundSystem() {}

}  // namespace platform
