// The host in use, set once by the shell (and by the tests' set-up), and the quit signals.
#include "host/host.h"

#include <csignal>

namespace {
std::unique_ptr<Host> currentHost;
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void OnQuitSignal(int) { quitSignalled = 1; }
}  // namespace

void SetHost(std::unique_ptr<Host> host) { currentHost = std::move(host); }

Host* CurrentHost() { return currentHost.get(); }

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() { return quitSignalled != 0; }
