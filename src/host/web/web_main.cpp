// The browser program's entry: the page turns its URL's query into these options; the game then runs
// on the browser host exactly as on the others, and the page hears how it ended.
#include <cstdio>
#include <cstdlib>

#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "machine/random.h"
#include "script/headless_script.h"
#include "shell/command_line.h"
#include "shell/trace.h"

int main(int argc, char** argv) {
  CommandLine cl;
  std::unique_ptr<Host> host;
  try {
    cl = ParseCommandLine(argc, argv);
    WebOptions options;
    options.headless = cl.headless;
    if (!cl.scriptPath.empty()) {
      // The page puts the script in a file of its own and names the address it came from.
      const char* address = std::getenv("RIMBLAZE_SCRIPT_NAME");
      options.scriptName = address != nullptr && address[0] != '\0' ? address : cl.scriptPath;
      options.scriptText = ReadScript(cl.scriptPath, options.scriptName);
    }
    // Every session in the page is recorded, and a record replays only with its seed: pick it now.
    if (!cl.seed) {
      SeedRandom();
      cl.seed = RandomState();
    }
    options.recordSeed = *cl.seed;
    options.twoPlayers = cl.players == 2;
    host = MakeWebHost(options);
    if (!cl.tracePath.empty() && !TraceOpen(cl.tracePath))
      throw CommandLineError("cannot create trace " + cl.tracePath);
  } catch (const std::runtime_error& e) {  // a bad option or script
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    rimblaze_page_finish(2);
    return 2;
  }
  const int code = RunOnHost(std::move(host), cl);
  rimblaze_page_finish(code);
  return code;
}
