// The session's own output files (trace, record, WAV), every write and the close checked. The first
// failure is one line on stderr naming the file and the reason; the file is written no further, and
// the program's exit code is then non-zero.
#pragma once
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// Thrown when an output file cannot be created at the start: a usage error (exit code 2) naming it.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates (or empties) path for writing; what names the file in messages ("trace", "record", "WAV file").
  // False when it cannot be created; OpenError() then says why.
  bool Open(const std::string& path, const char* what);
  // "cannot create trace FILE: reason", for the usage error of a file that cannot be opened.
  std::string OpenError() const;
  bool IsOpen() const { return file_ != nullptr; }
  // Appends the bytes; nothing once a write failed.
  void Write(const void* data, std::size_t bytes);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  // Overwrites bytes at offset from the start (a header filled in at the end), then goes back to the end.
  void WriteAt(long offset, const void* data, std::size_t bytes);
  // Closes the file (flushing it); false when this or any earlier write failed. Closing twice is harmless.
  bool Close();
  // True once a write or the close failed.
  bool Failed() const { return failed_; }

 private:
  void Fail(int err);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string what_;
  int openErr_ = 0;
  bool failed_ = false;
};

// True once any output file failed: the program's exit code is then non-zero.
bool AnyOutputFailed();
