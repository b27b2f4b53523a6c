// console_event.exe ctrl-c DELAY_MS PROGRAM ARGS...: runs PROGRAM on a console of its own, presses Ctrl+C
// there after DELAY_MS (the event goes to everything on the console; this program lets it pass), and
// returns PROGRAM's exit code (99: it did not end within ten seconds of the event, and was stopped). For the
// Windows checks under Wine: how the game meets Ctrl+C. (Wine 8 refuses Ctrl+Break, ERROR_INVALID_HANDLE,
// and a console closed under it ends its programs without the close event.)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {
// The helper stays: the event is for the program.
BOOL WINAPI KeepGoing(DWORD) { return TRUE; }

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const wchar_t* arg) {
  std::wstring out = L"\"";
  for (const wchar_t* c = arg; *c != L'\0'; ++c) {
    if (*c == L'"') out += L'\\';
    out += *c;
  }
  return out + L"\"";
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fputs("usage: console_event ctrl-c DELAY_MS PROGRAM ARGS...\n", stderr);
    return 2;
  }
  if (std::wstring(argv[1]) != L"ctrl-c") return 2;
  const DWORD delay = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
  std::wstring command;
  for (int i = 3; i < argc; ++i) command += (i > 3 ? L" " : L"") + Quoted(argv[i]);
  // A console of its own (Wine gives none to a program whose standard streams are not a terminal).
  FreeConsole();
  if (AllocConsole() == 0) {
    std::fprintf(stderr, "console_event: no console (error %lu)\n", GetLastError());
    return 2;
  }
  SetConsoleCtrlHandler(&KeepGoing, TRUE);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child) == 0) {
    std::fprintf(stderr, "console_event: cannot start the program (error %lu)\n", GetLastError());
    return 2;
  }
  if (WaitForSingleObject(child.hProcess, delay) == WAIT_TIMEOUT) {
    if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == 0)
      std::fprintf(stderr, "console_event: the event was not sent (error %lu)\n", GetLastError());
  }
  DWORD code = 99;
  if (WaitForSingleObject(child.hProcess, 10000) == WAIT_TIMEOUT)
    TerminateProcess(child.hProcess, 99);
  else
    GetExitCodeProcess(child.hProcess, &code);
  std::fprintf(stderr, "console_event: the program ended with %lu\n", code);
  return static_cast<int>(code);
}
