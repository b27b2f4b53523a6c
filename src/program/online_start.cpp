// The start of an online game: relay, room, terms, names, then the game on the online host.
#include "program/online_start.h"

#include <cstdio>
#include <memory>

#include "host/net/online_headless.h"
#include "host/net/online_session.h"
#include "host/net/online_window.h"
#include "host/sdl/host_sdl.h"
#include "machine/files.h"
#include "machine/game_files.h"
#include "machine/run_end.h"
#include "program/online_names.h"
#include "program/run.h"
#include "state/trace.h"
#include "version.h"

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
  std::unique_ptr<net::OnlineSession> session;
  try {
    session = std::make_unique<net::OnlineSession>(options);
  } catch (const net::OnlineError& e) {
    std::fprintf(stderr, "rimblaze: %s\n", e.what());
    return 1;
  }
  const net::Agreement agreed = session->Agreed();
  cl.seed = agreed.seed;
  cl.adapter = agreed.adapter == 1 ? "ega" : agreed.adapter == 2 ? "none" : "vga";
  cl.players = 2;
  SessionPlace place;
  std::unique_ptr<Host> host = PrepareSession(cl, place, [&](const CommandLine& c, const SessionScript& script) {
    if (!c.headless) {
      // The window: its holding the game reaches the online host once that is made.
      auto held = std::make_shared<std::function<void(int)>>();
      std::unique_ptr<Host> window = windowMaker(c, script, [held](int why) {
        if (*held) (*held)(why);
      });
      Host* shown = window.get();
      net::OnlineWindowOptions o;
      o.recordPath = c.recordPath;
      o.figuresPath = c.onlineFigures;
      o.say = [shown](const std::string& line) { SayOnWindow(*shown, line); };
      o.keepAlive = [shown] { KeepWindowAlive(*shown); };
      return net::MakeOnlineWindowHost(std::move(window), std::move(session), o, *held);
    }
    net::OnlineHeadlessOptions o;
    o.scriptText = script.text;
    o.scriptName = script.name;
    o.wavPath = c.wavPath;
    o.volume = c.volume.value_or(100);
    o.recordPath = c.recordPath;
    o.figuresPath = c.onlineFigures;
    o.dropPeerKey = c.onlineDropKey;
    return net::MakeOnlineHeadlessHost(std::move(session), o);
  });
  if (!host) return 2;
  TraceMarkOnline(true);
  int code = 0;
  std::string typed;
  {
    NameFolder names(agreed.names[0], agreed.names[1]);
    code = RunOnHost(std::move(host), cl);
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
