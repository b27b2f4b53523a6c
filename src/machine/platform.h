// What the program needs of the operating system, in one place: the files, the folders, the signals.
// platform_posix.cpp and platform_windows.cpp hold the two forms side by side and the build takes one;
// nothing else asks which system it runs on. Paths are UTF-8 everywhere (wide only inside the Windows form).
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The command line as UTF-8 (on Windows read again from the wide one, not the code page's).
std::vector<std::string> Arguments(int argc, char** argv);
// Standard input, output and error pass bytes as they are (on Windows: no CR before each line end), and
// on Windows a window program started from a console prints there (where they lead nowhere else).
void PrepareStandardStreams();
// Calls handler with SIGINT, SIGTERM or SIGHUP on a quit: Ctrl+C, a request to end, the terminal (or the
// console) closed.
void OnQuitSignals(void (*handler)(int));

// Waits until a signal comes (pause()); on Windows a moment.
void PauseForSignal();
// The local time of now, as localtime_r gives it.
std::tm LocalTime(std::time_t now);

// True for a path that does not depend on the working folder ("/..."; on Windows also "C:\...", "\\...").
bool IsAbsolute(const std::string& path);
// Where the last folder separator of path is, or npos ("/"; on Windows "\" too).
std::size_t LastSeparator(const std::string& path);
// The folder under which the game keeps the player's files (its own folder "rimblaze" is made in it):
// $XDG_DATA_HOME or ~/.local/share; on Windows %APPDATA%. Empty when the system does not say.
std::string DataHome();
// The folder the settings file "rimblaze/rimblaze.conf" goes under: $XDG_CONFIG_HOME or ~/.config; on
// Windows %APPDATA% again. Empty when the system does not say.
std::string ConfigHome();
// The help's last lines: where the window's settings and the matches are kept, named as the system's
// players know them ($XDG_CONFIG_HOME, $XDG_DATA_HOME and the manual page; %APPDATA% and README.txt).
std::string PlayerFilesHelp();
// The system's data folders, in the order they are searched ($XDG_DATA_DIRS; none on Windows).
std::vector<std::string> SystemDataFolders();
// The folder of the running executable, followed to its real place; empty when the system will not say.
std::string ExecutableFolder();

// True when something (a file, a folder, even a link leading nowhere) has this name.
bool Present(const std::string& path);
// True when path leads to something (through any links).
bool Reachable(const std::string& path);
// True when path names a regular file (through any links).
bool RegularFile(const std::string& path);
// True when path names a folder (through any links).
bool IsFolder(const std::string& path);
// True when path leads to something that is not a plain file (a folder, a device, a pipe).
bool NotPlainFile(const std::string& path);
// True when a and b are one file that writing a could lose: the same file on disk once both exist, else
// the same absolute path with every link resolved as far as the path exists. A device (/dev/null, NUL)
// or a pipe holds nothing to lose: it is the same as nothing.
bool SameFile(const std::string& a, const std::string& b);
// Makes the one folder, private to the user; 0, or the errno (EEXIST when it is there).
int MakeFolder(const std::string& path);

// Opens name for reading. With regularOnly anything but a regular file is refused (EACCES) before it is
// opened, and opened without waiting, so a FIFO never blocks; nullptr with err set on failure.
std::FILE* OpenForReading(const std::string& name, bool regularOnly, int& err);
// The size of the open regular file, or -1 when it is none (a device, a pipe).
std::int64_t RegularSize(std::FILE* file);
// std::fopen for a UTF-8 path, always in binary mode ("wb", "rb"); nullptr with errno set.
std::FILE* OpenFile(const std::string& path, const char* mode);
// Replaces the file's contents by the safe rewrite (see RewriteTextFile in files.h); 0, or the errno with
// failed naming the step.
int ReplaceFileText(const std::string& name, const std::string& text, const char*& failed);
// Adds to the plain file at path, made when missing, what compose makes of its size and last byte ('\n'
// when empty), in one write that is whole or taken back, flushed to disk; "" or why it failed.
std::string AppendWhole(const std::string& path,
                        const std::function<std::string(std::int64_t size, char last)>& compose);

// Holds the lock of one game at a time on the folder that holds path while it lives (no lock file is
// left): tries for about five seconds, then Busy says another game kept it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // True when another game kept the lock all the while.
  bool Busy() const { return busy_; }

 private:
  std::intptr_t handle_ = -1;
  bool busy_ = false;
};

// Runs start with every signal blocked, so that the threads it starts take none (a quit signal must reach
// the main thread, to cut its sleep short).
void WithSignalsBlocked(const std::function<void()>& start);
// Quietens what the sound system prints on its own (ALSA's lines when there is no card).
void QuietSoundSystem();

}  // namespace platform
