// The run-time stop and the exit procedures.
#include "machine/runtime.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

#include "machine/printable.h"

namespace {
std::vector<ExitProc>& ExitProcs() {
  static std::vector<ExitProc> procs;
  return procs;
}
}  // namespace

void Halt(int code) { throw ProgramHalt{code}; }

void RunError(int code, const std::string& operation, const std::string& detail) {
  // Graphics mode is left and the hooks are out before the report, so it reaches a plain console.
  RunExitProcs();
  // The operation names a file, whose path can come from the environment: quoted safely like any input.
  std::fprintf(stderr, "Runtime error %d: %s: %s\n", code, PrintablePath(operation).c_str(),
               PrintablePath(detail).c_str());
  std::fflush(stderr);
  Halt(code);
}

int RunErrorFromErrno(int err, int fallback) {
  switch (err) {
    case ENOENT: return ErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ErrAccessDenied;
    case ENOMEM: return ErrOutOfMemory;
    default: return fallback;
  }
}

std::string RunErrorText(int code) {
  switch (code) {
    case ErrFileNotFound: return "file not found";
    case ErrPathNotFound: return "path not found";
    case ErrAccessDenied: return "file access denied";
    case ErrReadFault: return "disk read error";
    case ErrWriteFault: return "disk write error";
    case ErrInvalidFile: return "invalid file contents";
    case ErrOutOfMemory: return "out of memory";
    default: return "error " + std::to_string(code);
  }
}

void AddExitProc(ExitProc proc) { ExitProcs().push_back(proc); }

void RunExitProcs() {
  // Each proc is taken off before it runs, so a proc that fails cannot run twice.
  auto& procs = ExitProcs();
  while (!procs.empty()) {
    const ExitProc proc = procs.back();
    procs.pop_back();
    try {
      proc();
    } catch (const ProgramHalt&) {
      // Already on the way out: the first stop's code stands.
    }
  }
}
