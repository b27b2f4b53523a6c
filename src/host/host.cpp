// The host in use, set once by the shell (and by the tests' set-up), and the quit signals.
#include "host/host.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
std::unique_ptr<Host> currentHost;
volatile std::sig_atomic_t quitSignalled = 0;
void (*lostDisplayEnd)() = nullptr;

extern "C" void OnQuitSignal(int) { quitSignalled = 1; }
}  // namespace

void SetHost(std::unique_ptr<Host> host) { currentHost = std::move(host); }

Host* CurrentHost() { return currentHost.get(); }

void SetLostDisplayEnd(void (*end)()) { lostDisplayEnd = end; }

void EndForLostDisplay() {
  static bool ending = false;  // a second loss met on the way out ends it there
  if (!ending && lostDisplayEnd != nullptr) {
    ending = true;
    lostDisplayEnd();
  }
  std::fflush(nullptr);
  // No exit handlers and no destructors: they would call the window system on the dead connection.
  std::_Exit(1);
}

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);  // the terminal that started the game was closed
}

bool QuitSignalled() { return quitSignalled != 0; }
