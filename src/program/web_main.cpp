// The browser program's entry: the page turns its URL's query into these options; the game then runs
// on the browser host exactly as on the others, and the page hears how it ended.
#include <cstdio>
#include <cstdlib>

#include "history/history_observer.h"
#include "history/match_history.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "machine/files.h"
#include "program/command_line.h"
#include "program/run.h"
#include "program/session.h"

namespace {
// The matches kept in the browser's storage, one record each, which the page writes into this file
// before the program starts; each match played is added to it and to the storage.
const char* const PageHistoryPath = "/history.tsv";

// The page's history panel: the summary of the matches kept in the browser's storage, each damaged line
// warned of once on the console.
void ShowHistory() {
  const std::string path = PageHistoryPath;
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
  options.session = SessionSetupOf(cl, script);
  options.session.recorded = true;  // every session in the page, to the page's record
  std::unique_ptr<Host> host = MakeWebHost(std::move(options));
  if (!cl.headless && cl.scriptPath.empty()) {
    // The page's matches are kept as the window's are; a scripted or headless run keeps none.
    SetHistorySink([](const std::string& line) {
      rimblaze_page_keep_match(line.c_str());
      const std::string why = AppendHistory(PageHistoryPath, line);
      if (!why.empty()) std::fprintf(stderr, "rimblaze: cannot show the match: %s\n", why.c_str());
      ShowHistory();
    });
    ShowHistory();
  }
  return host;
}
}  // namespace

// Called by the page while the program waits. The page is being left (reloaded, closed, or started again
// for another number of players): the match open is kept as left, as the window keeps a closed one.
extern "C" __attribute__((used)) void rimblaze_page_leaving() { HistoryProgramEnds(); }
// 1 while a match is open that leaving the page would keep as left.
extern "C" __attribute__((used)) int rimblaze_page_match_open() { return HistoryMatchOpen() ? 1 : 0; }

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
