// The browser program's entry: the page turns its URL's query into these options; the game then runs
// on the browser host exactly as on the others, and the page hears how it ended.
#include <cstdio>
#include <cstdlib>

#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "machine/files.h"
#include "machine/game_files.h"
#include "program/command_line.h"
#include "program/session.h"
#include "state/history_observer.h"
#include "state/match_history.h"

namespace {
// The page's history panel: the summary of the matches kept in the browser's storage (the data folder
// is kept in IndexedDB), each damaged line warned of once on the console.
void ShowHistory() {
  const std::string path = HistoryFilePath();
  std::string text;
  bool opened = false;
  ReadWholeFile(path, text, opened, std::size_t{64} << 20);
  std::vector<std::string> warnings;
  const std::vector<MatchRecord> matches = ReadHistory(text, path, warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "rimblaze: %s\n", w.c_str());
  rimblaze_page_history(HistorySummary(matches, "this browser's storage").c_str());
}

// The page's host: every session in the page is recorded, with the seed picked for it.
std::unique_ptr<Host> MakePageHost(const CommandLine& cl, const SessionScript& script) {
  WebOptions options;
  options.headless = cl.headless;
  options.scriptText = script.text;
  options.scriptName = script.name;
  options.recordSeed = cl.seed.value_or(0);
  options.twoPlayers = cl.players == 2;
  std::unique_ptr<Host> host = MakeWebHost(options);
  if (!cl.headless) {
    // The page's matches are kept as the window's are; a headless run keeps none.
    SetHistorySink([](const std::string& line) {
      const std::string why = AppendHistory(HistoryFilePath(), line);
      if (!why.empty()) std::fprintf(stderr, "rimblaze: cannot keep the match: %s\n", why.c_str());
      ShowHistory();
    });
    ShowHistory();
  }
  return host;
}
}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  std::unique_ptr<Host> host;
  if (UsageStep([&] { cl = ParseCommandLine(argc, argv); })) {
    SessionPlace place;
    place.alwaysRecorded = true;
    // The page puts the script in a file of its own and names the address it came from.
    const char* address = std::getenv("RIMBLAZE_SCRIPT_NAME");
    if (address != nullptr) place.scriptName = address;
    host = PrepareSession(cl, place, MakePageHost);
  }
  if (!host) {
    rimblaze_page_finish(2);
    return 2;
  }
  const int code = RunOnHost(std::move(host), cl);
  rimblaze_page_finish(code);
  return code;
}
