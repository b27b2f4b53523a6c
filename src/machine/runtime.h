// The run-time stop and the exit procedures. A failed file or memory operation ends the
// program with one line on stderr naming the code, the operation and the file, with graphics mode
// left and the keyboard hook removed first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int ErrFileNotFound = 2;
inline constexpr int ErrPathNotFound = 3;
inline constexpr int ErrAccessDenied = 5;
inline constexpr int ErrReadFault = 100;
inline constexpr int ErrWriteFault = 101;
inline constexpr int ErrOutOfMemory = 203;
inline constexpr int ErrInvalidFile = 106;  // a file whose contents are invalid

// Thrown to end the program; main catches it, runs the exit procedures and exits with code.
struct ProgramHalt {
  int code;
};

// Ends the program with code after the exit procedures ran (graphics left, hooks removed).
[[noreturn]] void Halt(int code);
// Prints "Runtime error <code>: <operation>: <detail>" on stderr and halts with code.
[[noreturn]] void RunError(int code, const std::string& operation, const std::string& detail);
// Maps an errno value to a run-time error code (2, 3, 5, 100 ...).
int RunErrorFromErrno(int err, int fallback);
// The text that names a run-time error code ("file not found").
std::string RunErrorText(int code);

using ExitProc = void (*)();
// Registers a routine to run when the program ends, on every path; the last registered runs first.
void AddExitProc(ExitProc proc);
// Runs the exit procedures once (main does this after the game returns or halts).
void RunExitProcs();
