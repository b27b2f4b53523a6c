// The browser program's entry: the page turns its URL's query into these options; the game then runs
// on the browser host exactly as on the others, and the page hears how it ended.
#include <cstdio>
#include <cstdlib>

#include "history/history_observer.h"
#include "history/match_history.h"
#include "host/net/online_layer.h"
#include "host/net/online_session.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "machine/files.h"
#include "machine/game_files.h"
#include "machine/graph.h"
#include "program/command_line.h"
#include "program/online_ear.h"
#include "program/online_names.h"
#include "program/run.h"
#include "program/session.h"
#include "state/trace.h"
#include "version.h"

// The picture maker's routines (tools/picture_maker/pictures.h), linked into the page's program.
void DrawCourtPicture();
void DrawDunkPicture();
bool WriteScreenPicture(const std::string& path);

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

// The court and the splash drawn into the game's folder, as the native build draws them into court.scn
// and dunk.scn, before anything else: the same kernel, the same strokes, so the same bytes. The kernel is
// left out of graphics, as the game finds it (it enters its own mode, which clears the pages and settings).
bool DrawPictures() {
  std::int16_t driver = DriverVga, mode = ModeVgaHi;
  SetDetectedAdapter(DriverVga);
  InitGraph(driver, mode, "");
  bool drawn = GraphResult() == 0;
  struct Job {
    const char* name;
    void (*draw)();
  };
  for (const Job& job : {Job{"court.scn", DrawCourtPicture}, Job{"dunk.scn", DrawDunkPicture}}) {
    if (!drawn) break;
    SetGraphMode(ModeVgaHi);
    job.draw();
    SetActivePage(0);
    drawn = WriteScreenPicture(std::string("/game/") + job.name);
  }
  CloseGraph();
  return drawn;
}

// The page's host: every session in the page is recorded, with the seed picked for it (online, the one
// both sides agreed, and the online game as the layer over the page's keys).
std::unique_ptr<Host> MakePageHost(const CommandLine& cl, const SessionScript& script,
                                   std::shared_ptr<KeyLayer> layer = nullptr) {
  WebOptions options;
  options.headless = cl.headless;
  options.session = SessionSetupOf(cl, script);
  options.session.recorded = true;  // every session in the page, to the page's record
  options.session.layer = std::move(layer);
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

// The page's online game (?online=host, ?join=CODE): the relay reached over the page's line, the room made
// or joined and the terms agreed as the window does, then the game on the page's host in lockstep; each
// side keeps only its own player's name. The exit code (1 when it could not start, the line said).
int RunOnlinePage(CommandLine& cl) {
  net::OnlineOptions options;
  options.relay = !cl.relay.empty() ? cl.relay : "the page's relay";
  options.create = cl.online == CommandLine::Online::Host;
  options.code = cl.onlineCode;
  options.build = !cl.onlineBuildId.empty() ? cl.onlineBuildId : "RimBlaze-" RIMBLAZE_VERSION;
  const std::string ownNameFile = NameFilePath();
  options.name = KeptName(ownNameFile);
  options.seed = cl.seed;
  options.adapter = static_cast<std::uint8_t>(cl.adapter == "ega" ? 1 : cl.adapter == "none" ? 2 : 0);
  options.delayMs = cl.onlineDelay;
  options.tell = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  std::unique_ptr<net::OnlineSession> session;
  try {
    session = AgreeOnlineOnPage(options);
  } catch (const net::OnlineError& e) {
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    return 1;
  }
  const net::Agreement agreed = session->Agreed();
  cl.seed = agreed.seed;
  cl.adapter = agreed.adapter == 1 ? "ega" : agreed.adapter == 2 ? "none" : "vga";
  cl.players = 2;
  SessionPlace place;
  place.alwaysRecorded = true;
  // The online game as the layer over the page's keys, as over the window's.
  auto layer = std::make_shared<net::OnlineLayer>(std::move(session),
                                                  net::OnlineLayerOptions{{}, std::nullopt, !cl.onlineDelay});
  std::unique_ptr<Host> host = PrepareSession(
      cl, place, [&](const CommandLine& c, const SessionScript& script) { return MakePageHost(c, script, layer); });
  if (!host) return 2;
  TraceMarkOnline(true);
  int code = 0;
  std::string typed;
  {
    NameFolder names(agreed.names[0], agreed.names[1]);
    OnlineMatchEar ear(*layer);
    code = RunOnHost(std::move(host), cl, &ear);
    if (!names.path.empty()) typed = KeptName(names.path + (agreed.side == 0 ? "/player" : "/player2"));
  }
  TraceMarkOnline(false);
  if (!typed.empty() && typed != options.name) {
    MakeFoldersFor(ownNameFile);
    RewriteTextFile(ownNameFile, typed);
  }
  return code;
}
}  // namespace

// Called by the page while the program waits. The page is being left (reloaded, closed, or started again
// for another number of players): the match open is kept as left, as the window keeps a closed one.
extern "C" __attribute__((used)) void rimblaze_page_leaving() { HistoryProgramEnds(); }
// 1 while a match is open that leaving the page would keep as left.
extern "C" __attribute__((used)) int rimblaze_page_match_open() { return HistoryMatchOpen() ? 1 : 0; }

int main(int argc, char** argv) {
  if (!DrawPictures()) std::fprintf(stderr, "rimblaze: cannot draw the court into /game\n");
  CommandLine cl;
  std::unique_ptr<Host> host;
  const bool parsed = UsageStep([&] { cl = ParseCommandLine(argc, argv); });
  if (parsed && cl.online != CommandLine::Online::Off) {
    const int code = RunOnlinePage(cl);
    rimblaze_page_finish(code);
    return code;
  }
  if (parsed) {
    SessionPlace place;
    place.alwaysRecorded = true;
    // The page puts the script in a file of its own and names the address it came from.
    const char* address = std::getenv("RIMBLAZE_SCRIPT_NAME");
    if (address != nullptr) place.scriptName = address;
    host = PrepareSession(cl, place,
                          [](const CommandLine& c, const SessionScript& script) { return MakePageHost(c, script); });
  }
  if (!host) {
    rimblaze_page_finish(2);
    return 2;
  }
  const int code = RunOnHost(std::move(host), cl);
  rimblaze_page_finish(code);
  return code;
}
