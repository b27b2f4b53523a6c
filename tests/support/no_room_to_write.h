// A full disk for the tests of what the game writes: POSIX only (a file size limit), so the suites that
// use it are not among those the Windows build runs under Wine.
#pragma once
#include <sys/resource.h>

#include <csignal>

// While it lives no file may grow (a file size limit of nothing, SIGXFSZ ignored), so every write fails
// as it would on a full disk. ok() tells whether the limit could be set.
class NoRoomToWrite {
 public:
  NoRoomToWrite();
  ~NoRoomToWrite();
  NoRoomToWrite(const NoRoomToWrite&) = delete;
  NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit before_{};
  void (*oldSignal_)(int) = SIG_ERR;
  bool ok_ = false;
};
