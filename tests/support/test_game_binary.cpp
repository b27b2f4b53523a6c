// The game's own program run in a folder of its own, for the checks of whole sessions.
#include "support/test_game_binary.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/test_support.h"

namespace fs = std::filesystem;

// Empties whatever an earlier call left under the same name, so two tests sharing a name would
// wipe each other's files.
fs::path GameFolder(const std::string& name, bool withFiles) {
  const fs::path dir = fs::path(ArtifactPath("runs")) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (withFiles) {
    for (const char* picture : {"court.scn", "dunk.scn"})
      fs::copy_file(fs::path(RIMBLAZE_BUILD_DIR) / picture, dir / picture);
    Put(dir / "player", "AL");
  }
  return dir;
}

RunResult RunGameBinary(const fs::path& dir, const std::string& args, const std::string& env) {
  // The shell splits args and env, so values with spaces need their own quotes; dir must hold no
  // single quote.
  const std::string cmd =
      "cd '" + dir.string() + "' && " + env + " '" RIMBLAZE_BINARY "' " + args + " >stdout.txt 2>stderr.txt </dev/null";
  const int status = std::system(cmd.c_str());
  RunResult r;
  // An exit status of 2 gives 2; a shell that could not be started or died by a signal gives -1.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(dir / "stdout.txt");
  r.err = Slurp(dir / "stderr.txt");
  return r;
}
