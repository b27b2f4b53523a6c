// Checked output files: a full disk or a device that takes nothing is reported once, never lost quietly.
#include "machine/output_file.h"

#include <cerrno>
#include <cstring>

#include "machine/platform.h"
#include "machine/printable.h"

namespace {
// Set by Fail and not cleared by a later Open, so a failure met only in the destructor's Close
// still counts.
bool anyFailed = false;
}  // namespace

bool OutputFile::Open(const std::string& path, const char* what) {
  // Must come before the new names are stored: a failure while closing the previous file is
  // reported under that file's name.
  Close();
  path_ = path;
  what_ = what;
  failed_ = false;
  file_ = platform::OpenFile(path, "wb");
  openErr_ = file_ == nullptr ? errno : 0;
  return file_ != nullptr;
}

std::string OutputFile::OpenError() const {
  return "cannot create " + what_ + " " + PrintablePath(path_) + ": " + std::strerror(openErr_ != 0 ? openErr_ : EIO);
}

void OutputFile::Write(const void* data, std::size_t bytes) {
  if (file_ == nullptr || failed_ || bytes == 0) return;
  // Cleared so that a short write which sets no errno is reported as EIO, not with a stale reason.
  errno = 0;
  if (std::fwrite(data, 1, bytes, file_) != bytes) Fail(errno);
}

void OutputFile::WriteAt(long offset, const void* data, std::size_t bytes) {
  if (file_ == nullptr || failed_) return;
  errno = 0;
  if (std::fseek(file_, offset, SEEK_SET) != 0) return Fail(errno);
  Write(data, bytes);
  errno = 0;
  // Back to the end, or the next Write would overwrite what follows the patched bytes.
  if (!failed_ && std::fseek(file_, 0, SEEK_END) != 0) Fail(errno);
}

bool OutputFile::Close() {
  if (file_ == nullptr) return !failed_;
  std::FILE* file = file_;
  errno = 0;
  // After an earlier failure the flush is skipped, but the stream is still closed below.
  const bool flushed = failed_ || std::fflush(file) == 0;
  const int flushErr = errno;
  if (!flushed) Fail(flushErr);
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  // Dropped even when fclose fails, since the stream may not be used again.
  file_ = nullptr;
  if (!closed && !failed_) Fail(errno);
  return !failed_;
}

void OutputFile::Fail(int err) {
  if (failed_) return;
  failed_ = true;
  anyFailed = true;
  std::fprintf(stderr, "rimblaze: cannot write %s %s: %s\n", what_.c_str(), PrintablePath(path_).c_str(),
               std::strerror(err != 0 ? err : EIO));
  std::fflush(stderr);
}

bool AnyOutputFailed() { return anyFailed; }
