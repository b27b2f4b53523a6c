// The record's line that says a session was online, with both names, and its reading back for the
// replay: the same line from every online host.
#pragma once
#include <string>

#include "host/net/online_session.h"

namespace net {

// The record's line that says the session was online, with both names (hex, as the names may hold any
// byte), read back by OnlineRecordNames for the replay.
std::string OnlineRecordLine(const Agreement& agreed);
// The names of an online record (true), from its second line.
bool OnlineRecordNames(const std::string& scriptText, std::string& first, std::string& second);

}  // namespace net
