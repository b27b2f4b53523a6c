// The names of an online game: the own name read, the agreed two kept in a folder of the session's own.
#include "program/online_names.h"

#include <cstdio>
#include <cstdlib>

#include "host/net/packet.h"
#include "machine/files.h"
#include "machine/game_files.h"

std::string KeptName(const std::string& path) {
  std::string name = ReadTextFileIfPresent(path, 258).value_or("");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return name.substr(0, net::MaxTextBytes);
}

NameFolder::NameFolder(const std::string& first, const std::string& second) {
  // Where the system keeps temporary files, as $TMPDIR says, else /tmp (the page's own memory too).
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/rimblaze-online-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return;
  path = pattern;
  RewriteTextFile(path + "/player", first);
  RewriteTextFile(path + "/player2", second);
  UseNameFilesIn(path);
}

NameFolder::~NameFolder() {
  UseNameFilesIn("");
  if (path.empty()) return;
  // The two name files (the game rewrites them in place, by a file of its own renamed over each), then the
  // folder itself.
  for (const char* file : {"/player", "/player2"}) std::remove((path + file).c_str());
  std::remove(path.c_str());
}
