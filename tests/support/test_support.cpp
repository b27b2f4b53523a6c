// Shared test set-up: the headless host in the 640x480 mode.
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/headless/host_headless.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/console.h"
#include "machine/graph.h"
#include "machine/random.h"
#include "machine/sound.h"
#include "script/script_reader.h"
#include "state/match_state.h"

// Puts the process-wide clock, match state, console and graphics into a known state for a test,
// takes them down again, and handles test files. A script becomes options in ScriptedHeadless,
// then a headless host that StartWithTestHost installs once the old state is reset. StopHeadless
// must follow each start, since the host and graphics mode outlive the call.
void StartHeadless(const std::string& script, std::uint32_t seed) {
  StartWithTestHost(MakeHeadlessHost(ScriptedHeadless(script, "test")), seed);
}

HeadlessOptions ScriptedHeadless(const std::string& script, const std::string& name, bool quitWhenScriptEnds) {
  HeadlessOptions options;
  options.session.script = ParseScript(script, name);
  options.session.scripted = true;
  options.session.quitWhenScriptEnds = quitWhenScriptEnds;
  return options;
}

void StartWithTestHost(std::unique_ptr<Host> host, std::uint32_t seed) {
  ResetGameClock();
  ResetMatchStateForTest();
  SetHost(std::move(host));
  // Characters a previous test left unread must not answer this test's prompts.
  ClearTypeAhead();
  ConsoleSetNumLock(false);
  SeedRandomWith(seed);
  SetDetectedAdapter(DriverVga);
  std::int16_t driver = 0, mode = 0;
  // What is detected here only gets InitGraph going; SetGraphMode below settles the mode the test
  // runs in.
  DetectGraph(driver, mode);
  InitGraph(driver, mode, "");
  SetGraphMode(ModeVgaHi);
}

void StopHeadless() {
  Silence();
  CloseGraph();
  // Hooks are removed only while installed, so a test that never set them, or already removed
  // them, stops the same way.
  if (KeyboardInstalled()) RemoveKeyboard();
  if (BreakInstalled()) RemoveBreak();
  SetHost(nullptr);
  ClearTypeAhead();
  ConsoleSetNumLock(false);
}

std::string ArtifactPath(const std::string& fileName) {
  const char* dir = std::getenv("RIMBLAZE_ARTIFACTS");
  std::filesystem::path base = dir != nullptr ? dir : "artifacts";
  std::filesystem::create_directories(base);
  return (base / fileName).string();
}

std::string FreshArtifactFolder(const std::string& area, const std::string& name) {
  // ArtifactPath may return a relative path; made absolute, the folder still resolves after a test
  // changes directory.
  const std::filesystem::path dir = std::filesystem::absolute(std::filesystem::path(ArtifactPath(area)) / name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open is at its end at once, hence the empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}
