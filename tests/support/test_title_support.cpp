// Shared set-up of the screen tests (see test_title_support.h).
#include "support/test_title_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "host/headless/host_headless.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/random.h"
#include "screens/title.h"
#include "state/match_state.h"
#include "support/test_support.h"

// Lets a test watch a screen run: RecordingHost notes waits and tones, then forwards each call to
// the host it wraps. ScreenTest moves the test into a scratch folder, Start installs the recording
// host there, and TearDown puts the folder and environment back. The remaining helpers write key
// scripts, run the title and read pixels of the visible page.
void RecordingHost::Advance(std::uint32_t nowMs, std::uint32_t untilMs) {
  if (onAdvance) onAdvance(nowMs, untilMs);
  // An advance from 5 to 6 is an idle poll and is left out; one from 5 to 18 is kept.
  if (untilMs - nowMs > 1) waits.push_back({nowMs, untilMs});
  inner_->Advance(nowMs, untilMs);
}

void RecordingHost::SetSpeaker(std::uint32_t nowMs, double hz) {
  tones.push_back({nowMs, hz});
  inner_->SetSpeaker(nowMs, hz);
}

bool RecordingHost::QuitRequested() { return inner_->QuitRequested() || GameClockMs() > limitMs; }

void ScreenTest::SetUp() {
  home_ = std::filesystem::current_path();
  // Resolved before the directory changes below, and parent_path drops "screens" again, leaving
  // the artefact folder itself.
  artifacts_ = std::filesystem::absolute(ArtifactPath("screens")).parent_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "rimblaze-screens-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern, so afterwards it names the folder created.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  scratch_ = pattern;
  // Both pictures, so that the scratch folder is the game's own and its "player" the name file.
  for (const char* picture : {"court.scn", "dunk.scn"})
    std::filesystem::copy_file(std::filesystem::path(RIMBLAZE_BUILD_DIR) / picture, scratch_ / picture);
  std::filesystem::current_path(scratch_);
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Unset and empty are kept apart, so TearDown can restore either; the value is copied because
  // setenv may invalidate getenv's pointer.
  hadDataHome_ = dataHome != nullptr;
  if (hadDataHome_) dataHomeBefore_ = dataHome;
  ::setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
}

void ScreenTest::TearDown() {
  // host_ is set only by Start, so a test that never started has nothing to stop.
  if (host_ != nullptr) StopHeadless();
  host_ = nullptr;
  // Leaves the scratch folder before it is deleted.
  std::filesystem::current_path(home_);
  if (hadDataHome_) {
    ::setenv("XDG_DATA_HOME", dataHomeBefore_.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code ignored;
  std::filesystem::remove_all(scratch_, ignored);
}

RecordingHost& ScreenTest::Start(const std::string& script) {
  auto host = std::make_unique<RecordingHost>(MakeHeadlessHost(ScriptedHeadless(script, "screen test")));
  // Taken before ownership moves away below; the pointer and the returned reference hold only
  // until StopHeadless drops the host.
  host_ = host.get();
  StartWithTestHost(std::move(host), 1);
  InstallKeyboard();
  return *host_;
}

std::string ScreenTest::Png(const std::string& name) const { return (artifacts_ / name).string(); }

std::string EnterTaps(std::uint32_t fromMs, int count, std::uint32_t stepMs) {
  std::ostringstream script;
  // From 4250 with count 3 and step 100, the taps fall at 4250, 4350 and 4450.
  for (int i = 0; i < count; ++i) script << fromMs + static_cast<std::uint32_t>(i) * stepMs << " tap Enter\n";
  return script.str();
}

TitleResult RunTitle() {
  TitleResult r;
  TitleAndOptions(r.playTo, r.speed, r.cpuSkill, r.playerName, r.winnersOuts, r.soundOn);
  return r;
}

namespace {
// Both corners are inclusive and clipped to the page: x from -5 to 2 visits columns 0, 1 and 2. A
// rectangle wholly outside visits nothing.
template <typename Visit>
void ForEachPixel(int x1, int y1, int x2, int y2, Visit visit) {
  const std::uint8_t* page = PagePixels(VisualPage());
  for (int y = std::max(y1, 0); y <= std::min(y2, ScreenHeight() - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, ScreenWidth - 1); ++x) visit(page[y * ScreenWidth + x]);
}
}  // namespace

std::vector<std::uint8_t> ColoursIn(int x1, int y1, int x2, int y2) {
  std::set<std::uint8_t> seen;
  ForEachPixel(x1, y1, x2, y2, [&](std::uint8_t p) {
    if (p != 0) seen.insert(p);
  });
  // The set makes the colours come out in ascending order, whatever order the pixels were met in.
  return {seen.begin(), seen.end()};
}

int LitPixelsIn(int x1, int y1, int x2, int y2) {
  int lit = 0;
  ForEachPixel(x1, y1, x2, y2, [&](std::uint8_t p) { lit += p != 0 ? 1 : 0; });
  return lit;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
