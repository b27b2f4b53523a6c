// console_event.exe ctrl-c|screen DELAY_MS PROGRAM ARGS...: runs PROGRAM on a console of its own and
// returns its exit code (99: it did not end within ten seconds of the event, or of DELAY_MS, and was
// stopped). ctrl-c presses Ctrl+C there after DELAY_MS (the event goes to everything on the console; this
// program lets it pass); screen writes to standard output, as UTF-8 lines, what PROGRAM left on the
// console. For the Windows checks under Wine: how the game meets Ctrl+C, and what it prints in the console
// it was started from. (Wine 8 refuses Ctrl+Break, ERROR_INVALID_HANDLE, and a console closed under it
// ends its programs without the close event.)
#include <fcntl.h>
#include <io.h>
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

// Writes the console's text to standard output, a line for each row down to the cursor's, each without
// the spaces that end it.
void PrintScreen() {
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (screen == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(screen, &info) == 0) return;
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD got = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
    std::wstring text = row.substr(0, got);
    text.erase(text.find_last_not_of(L' ') + 1);
    std::string utf8(text.size() * 3 + 1, '\0');
    utf8.resize(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                     utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
  }
  CloseHandle(screen);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fputs("usage: console_event ctrl-c|screen DELAY_MS PROGRAM ARGS...\n", stderr);
    return 2;
  }
  ::_setmode(::_fileno(stdout), _O_BINARY);  // plain line ends
  const std::wstring what = argv[1];
  if (what != L"ctrl-c" && what != L"screen") return 2;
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
  if (WaitForSingleObject(child.hProcess, delay) == WAIT_TIMEOUT && what == L"ctrl-c") {
    if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == 0)
      std::fprintf(stderr, "console_event: the event was not sent (error %lu)\n", GetLastError());
  }
  DWORD code = 99;
  if (WaitForSingleObject(child.hProcess, 10000) == WAIT_TIMEOUT)
    TerminateProcess(child.hProcess, 99);
  else
    GetExitCodeProcess(child.hProcess, &code);
  if (what == L"screen") PrintScreen();
  std::fprintf(stderr, "console_event: the program ended with %lu\n", code);
  return static_cast<int>(code);
}
