// Shared set-up of the screen tests: a headless host wrapped so a test can see every wait, every
// speaker change and the page at each wait, in a scratch directory holding the splash picture.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/host.h"

// One Host::Advance call: the game clock ran from `from` to `until`.
struct SeenWait {
  std::uint32_t from;
  std::uint32_t until;
};

// One Host::SetSpeaker call.
struct SeenTone {
  std::uint32_t at;
  double hz;
};

// Passes everything to the headless host and notes what the game did. A screen that never reaches
// its end would spin for ever, so the host asks to quit once the clock passes limitMs.
class RecordingHost : public Host {
 public:
  explicit RecordingHost(std::unique_ptr<Host> inner) : inner_(std::move(inner)) {}
  bool OpenDisplay(int height) override { return inner_->OpenDisplay(height); }
  void CloseDisplay() override { inner_->CloseDisplay(); }
  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override;
  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override { inner_->TakeEvents(nowMs, out); }
  void SetSpeaker(std::uint32_t nowMs, double hz) override;
  bool QuitRequested() override;
  void Finish(std::uint32_t nowMs) override { inner_->Finish(nowMs); }

  // Waits longer than the 1 ms of an idle poll.
  std::vector<SeenWait> waits;
  std::vector<SeenTone> tones;
  // Called at every Advance (waits and idle polls) with the clock before it moves.
  std::function<void(std::uint32_t nowMs, std::uint32_t untilMs)> onAdvance;
  std::uint32_t limitMs = 3'600'000;

 private:
  std::unique_ptr<Host> inner_;
};

// A scratch directory holding dunk.scn (and whatever "player" a test writes); the test runs in it, with
// XDG_DATA_HOME at scratch_/data (dataName() is where a name is kept when the folder has no "player").
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // StartHeadless with the recording host; the keyboard hook is installed as the shell leaves it.
  RecordingHost& Start(const std::string& script);
  // An absolute path for a PNG to look at, in the artefact folder of the directory the test started in.
  std::string Png(const std::string& name) const;

  // The name file in the user's data folder, as the game finds it when the working folder has none.
  std::filesystem::path dataName() const { return scratch_ / "data" / "rimblaze" / "player"; }

  std::filesystem::path scratch_;
  RecordingHost* host_ = nullptr;

 private:
  std::filesystem::path home_;
  std::string dataHomeBefore_;
  bool hadDataHome_ = false;
  std::filesystem::path artifacts_;
};

// Script lines that confirm count options (or the name) with one Enter tap each, stepMs apart.
std::string EnterTaps(std::uint32_t fromMs, int count, std::uint32_t stepMs = 100);

// The settings TitleAndOptions hands back.
struct TitleResult {
  std::int16_t playTo = -1;
  std::int16_t speed = -1;
  std::int16_t cpuSkill = -1;
  std::string playerName = "unset";
  std::uint8_t winnersOuts = 255;
  std::uint8_t soundOn = 255;
};
TitleResult RunTitle();

// When the options come up: after the splash (3000), the greeting (200 + 800) and the title (250).
inline constexpr std::uint32_t OptionsStartMs = 4250;

// The distinct non-zero pixel values of the visible page inside the rectangle.
std::vector<std::uint8_t> ColoursIn(int x1, int y1, int x2, int y2);
// The number of pixels of the visible page inside the rectangle that are not 0.
int LitPixelsIn(int x1, int y1, int x2, int y2);

// Every byte of a file (empty when it cannot be read), and a file written with exactly these bytes.
std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
