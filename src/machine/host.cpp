// The host in use, set once by the shell (and by the tests' set-up).
#include "machine/host.h"

namespace {
std::unique_ptr<Host> currentHost;
}  // namespace

void SetHost(std::unique_ptr<Host> host) { currentHost = std::move(host); }

Host* CurrentHost() { return currentHost.get(); }
