// A full disk for the tests: a file size limit of nothing, SIGXFSZ ignored meanwhile.
#include "support/no_room_to_write.h"

NoRoomToWrite::NoRoomToWrite() {
  if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
  rlimit none = before_;
  none.rlim_cur = 0;
  oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
  ok_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
}

NoRoomToWrite::~NoRoomToWrite() {
  if (ok_) ::setrlimit(RLIMIT_FSIZE, &before_);
  if (oldSignal_ != SIG_ERR) std::signal(SIGXFSZ, oldSignal_);
}
