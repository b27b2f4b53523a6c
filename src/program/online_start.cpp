// The start of an online game: relay, room, terms, names, then the game on the online host.
#include "program/online_start.h"

#include <cstdio>
#include <memory>
#include <random>

#include "host/headless/host_headless.h"
#include "host/net/online_layer.h"
#include "host/net/online_record.h"
#include "host/net/online_session.h"
#include "host/sdl/host_sdl.h"
#include "machine/files.h"
#include "machine/game_files.h"
#include "machine/run_end.h"
#include "program/online_ear.h"
#include "program/online_names.h"
#include "program/run.h"
#include "state/trace.h"
#include "version.h"

namespace {
// A seed for the host's game, drawn from the system (never the time of day); not zero.
std::uint32_t DrawSeed() {
  std::random_device device;
  for (;;)
    if (const std::uint32_t v = device(); v != 0) return v;
}
}  // namespace

int RunOnlineSession(CommandLine& cl, const std::string& settingsRelay, const WindowMaker& windowMaker) {
  InstallQuitSignals();
  net::OnlineOptions options;
  options.relay = !cl.relay.empty() ? cl.relay : !settingsRelay.empty() ? settingsRelay : "localhost:7717";
  options.create = cl.online == CommandLine::Online::Host;
  options.code = cl.onlineCode;
  options.build = !cl.onlineBuildId.empty() ? cl.onlineBuildId : "RimBlaze-" RIMBLAZE_VERSION;
  const std::string ownNameFile = NameFilePath();
  options.name = KeptName(ownNameFile);
  options.seed = cl.seed;
  options.adapter = static_cast<std::uint8_t>(cl.adapter == "ega" ? 1 : cl.adapter == "none" ? 2 : 0);
  options.delayMs = cl.onlineDelay;
  options.tell = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  options.giveUp = [] { return QuitSignalled(); };
  auto layer = std::make_shared<net::OnlineLayer>(
      nullptr, net::OnlineLayerOptions{cl.onlineFigures, cl.onlineDropKey, !cl.onlineDelay});
  SessionPlace place;
  const auto makeHost = [&](const CommandLine& c, const SessionScript& script) {
    if (!c.headless) return windowMaker(c, script, layer);
    HeadlessOptions o;
    o.session = SessionSetupOf(c, script);
    o.session.layer = layer;
    o.wavPath = c.wavPath;
    o.volume = c.volume.value_or(100);
    return MakeHeadlessHost(std::move(o));
  };
  cl.players = 2;
  std::unique_ptr<Host> host;
  // The one who makes the room in a window shows its code there while the friend comes: the window is
  // made on the host's own terms (its seed, its screen) and opened before the game, which takes it over.
  const bool showsTheCode = !cl.headless && options.create;
  std::string told;
  if (showsTheCode) {
    if (!cl.seed) cl.seed = DrawSeed();
    options.seed = cl.seed;
    host = PrepareSession(cl, place, makeHost);
    if (!host) return 2;
    OpenWindowEarly(*host, cl.adapter == "ega" ? 350 : 480);
    options.tell = [&host, &told](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      // The window shows the code large; how the friend joins is on the terminal.
      told = line.rfind("Room code: ", 0) == 0 ? line.substr(0, line.find(" (")) : line;
      SayOnWindow(*host, told);
    };
    options.giveUp = [&host, &told] {
      const bool open = KeepWindowWaiting(*host);
      if (!told.empty()) SayOnWindow(*host, told);
      return !open || QuitSignalled();
    };
  }
  std::unique_ptr<net::OnlineSession> session;
  try {
    session = std::make_unique<net::OnlineSession>(options);
  } catch (const net::OnlineError& e) {
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    return 1;
  }
  const net::Agreement agreed = session->Agreed();
  layer->Start(std::move(session));
  if (!host) {
    cl.seed = agreed.seed;
    cl.adapter = agreed.adapter == 1 ? "ega" : agreed.adapter == 2 ? "none" : "vga";
    host = PrepareSession(cl, place, makeHost);
  }
  if (!host) return 2;
  TraceMarkOnline(true);
  int code = 0;
  std::string typed;
  {
    NameFolder names(agreed.names[0], agreed.names[1]);
    OnlineMatchEar ear(*layer);
    code = RunOnHost(std::move(host), cl, &ear);
    // Each side keeps only its own player's name, in its own name file.
    if (!names.path.empty()) {
      typed = KeptName(names.path + (agreed.side == 0 ? "/player" : "/player2"));
    }
  }
  TraceMarkOnline(false);
  if (!typed.empty() && typed != options.name) {
    MakeFoldersFor(ownNameFile);
    RewriteTextFile(ownNameFile, typed);
  }
  return code;
}

struct OnlineReplay::Names {
  NameFolder folder;
  Names(const std::string& first, const std::string& second) : folder(first, second) {}
};

OnlineReplay::OnlineReplay(const std::string& scriptText) {
  std::string first, second;
  if (!net::OnlineRecordNames(scriptText, first, second)) return;
  names_ = std::make_unique<Names>(first, second);
  TraceMarkOnline(true);
}

OnlineReplay::~OnlineReplay() {
  if (names_) TraceMarkOnline(false);
}
