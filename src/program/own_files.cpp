// Outputs that would overwrite the game's own files are refused before anything is opened.
#include "program/own_files.h"

#include "machine/game_files.h"
#include "machine/platform.h"
#include "machine/printable.h"
#include "program/command_line.h"

using platform::SameFile;

// Order matters, since the check stops at the first match: a path that is both the script and a
// picture is reported as the script.
std::vector<GuardedFile> GuardedFiles(const std::string& scriptPath, const std::string& settingsPath) {
  const GameFilesInUse inUse = FindGameFilesInUse();
  std::vector<GuardedFile> guarded;
  // A run without a script or a settings file passes an empty path here, so no entry with an empty
  // name reaches SameFile.
  if (!scriptPath.empty()) guarded.push_back({"the script", scriptPath});
  if (!settingsPath.empty()) guarded.push_back({"the game's settings file", settingsPath});
  guarded.push_back({"the game's name file", inUse.nameFile});
  guarded.push_back({"the game's name file", inUse.secondNameFile});
  for (const std::string& picture : inUse.pictures) guarded.push_back({"the game's picture", picture});
  if (!inUse.historyFile.empty()) guarded.push_back({"the game's match history", inUse.historyFile});
  return guarded;
}

void RefuseOwnFile(const std::string& path, const std::string& what, const std::vector<GuardedFile>& guarded) {
  if (path.empty()) return;
  // The first match throws, so one message names one clash even when several entries lead to the
  // same file.
  for (const GuardedFile& file : guarded)
    if (SameFile(path, file.path))
      throw CommandLineError(what + " " + PrintablePath(path) + " is " + file.kind + " " + PrintablePath(file.path) +
                             ": choose another file");
}

std::vector<GuardedFile> RefuseOutputsOverOwnFiles(const CommandLine& cl, const std::string& settingsPath) {
  std::vector<GuardedFile> guarded = GuardedFiles(cl.scriptPath, settingsPath);
  // Each output is also kept from every other: two of them in one file would write over each other.
  for (const auto& [path, what] :
       {std::pair{cl.tracePath, "--trace"}, std::pair{cl.recordPath, "--record"}, std::pair{cl.wavPath, "--wav"}}) {
    // Checked before it is added, or each output would clash with itself. With --trace a --wav a,
    // the trace passes and joins the list, then the WAV throws "--wav a is the same file as
    // --trace a".
    RefuseOwnFile(path, what, guarded);
    if (!path.empty()) guarded.push_back({std::string("the same file as ") + what, path});
  }
  return guarded;
}

// Needs the list RefuseOutputsOverOwnFiles returns, because GuardedFiles alone lacks the trace,
// record and WAV.
void RefuseShotsOverOwnFiles(const std::vector<ScriptEvent>& script, const std::vector<GuardedFile>& guarded) {
  for (const ScriptEvent& event : script)
    if (event.kind == ScriptEvent::Kind::Shot) RefuseOwnFile(event.file, "shot", guarded);
}
