// The headless host of an online game: the local player's keys from a script, played on the agreed
// real-time clock in lockstep with the other side; the record of both sides' keys, PNG shots, the WAV.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/net/online_step.h"
#include "machine/host.h"

namespace net {

struct OnlineHeadlessOptions {
  std::string scriptText;  // the local player's keys (and shots); a quit line leaves the game
  std::string scriptName;
  std::string wavPath;
  int volume = 100;
  std::string recordPath;   // empty: no record
  std::string figuresPath;  // empty: none; else the session's figures at the end (the checks, the bench)
  std::optional<std::uint32_t> dropPeerKey;  // test only
};

// Makes the host on an agreed session (throws ScriptError for a bad script, OutputError for an output).
std::unique_ptr<Host> MakeOnlineHeadlessHost(std::unique_ptr<OnlineSession> session,
                                             const OnlineHeadlessOptions& options);

// The record's line that says the session was online, with both names (hex, as the names may hold any
// byte), read back by OnlineRecordNames for the replay.
std::string OnlineRecordLine(const Agreement& agreed);
// The names of an online record (true), from its second line.
bool OnlineRecordNames(const std::string& scriptText, std::string& first, std::string& second);

}  // namespace net
