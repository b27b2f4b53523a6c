// The browser program's entry: the page turns its URL's query into these options; the game then runs
// on the browser host exactly as on the others, and the page hears how it ended.
#include <cstdlib>

#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "program/command_line.h"
#include "program/session.h"

namespace {
// The page's host: every session in the page is recorded, with the seed picked for it.
std::unique_ptr<Host> MakePageHost(const CommandLine& cl, const SessionScript& script) {
  WebOptions options;
  options.headless = cl.headless;
  options.scriptText = script.text;
  options.scriptName = script.name;
  options.recordSeed = cl.seed.value_or(0);
  options.twoPlayers = cl.players == 2;
  return MakeWebHost(options);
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
