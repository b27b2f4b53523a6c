// The browser program's entry: the page turns its URL's query into these options; the game then runs
// on the browser host exactly as on the others, and the page hears how it ended.

#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "program/command_line.h"
#include "program/session.h"

namespace {
// The page's host: every session in the page is recorded, with the seed picked for it.
std::unique_ptr<Host> MakePageHost(const CommandLine& cl, const std::string& scriptText) {
  WebOptions options;
  options.headless = cl.headless;
  options.scriptText = scriptText;
  options.scriptName = cl.scriptPath;
  options.recordSeed = cl.seed.value_or(0);
  return MakeWebHost(options);
}
}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  std::unique_ptr<Host> host;
  if (UsageStep([&] { cl = ParseCommandLine(argc, argv); })) host = PrepareSession(cl, true, MakePageHost);
  if (!host) {
    rimblaze_page_finish(2);
    return 2;
  }
  const int code = RunOnHost(std::move(host), cl);
  rimblaze_page_finish(code);
  return code;
}
