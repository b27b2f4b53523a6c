// A small fixture for testing the match routines one at a time: the quiet host, the sprites, a cleared
// screen, the save-under buffers, and both players standing mid-court at Normal speed and Hard skill.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "machine/numbers.h"
#include "support/test_match_hosts.h"
#include "support/test_support.h"

class PlayTest : public ::testing::Test {
 protected:
  QuietHost* host = nullptr;

  void SetUp() override {
    // The court picture is read from the working directory, as the game does.
    std::filesystem::current_path(RIMBLAZE_BUILD_DIR);
    auto quiet = std::make_unique<QuietHost>();
    host = quiet.get();
    StartWithHost(std::move(quiet), 1);
    ClearDevice();
    auto& m = MatchState;
    m.PlayTo = 21;
    m.Speed = 4;
    m.CpuSkill = 1;
    m.SoundOn = 0;
    m.PlayerName = "TESTER";
    m.CpuStep = 4;
    m.CpuShotBudget = 100;
    m.HumanPose = 2;
    m.CpuPose = 1;
    Place(300, 300, 100, 300);
    m.BallX = I16(m.HumanX + 36);
    m.BallY = I16(m.HumanY + 32);
    Capture(m.BallUnder, m.BallX, m.BallY, 20, 20);
    host->waits.clear();
    host->speaker.clear();
  }
  void TearDown() override { StopWithHost(); }

  // Captures a w x h rectangle into a buffer of the size the court set-up would obtain.
  static void Capture(ImageHandle& buffer, std::int16_t x, std::int16_t y, int w, int h) {
    buffer.assign(ImageSize(x, y, I16(x + w - 1), I16(y + h - 1)), 0);
    GetImage(x, y, I16(x + w - 1), I16(y + h - 1), buffer);
  }
  // Puts both players at the given spots and draws them there.
  static void Place(std::int16_t hx, std::int16_t hy, std::int16_t cx, std::int16_t cy) {
    auto& m = MatchState;
    m.HumanX = hx;
    m.HumanY = hy;
    m.CpuX = cx;
    m.CpuY = cy;
    DrawSprite(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[2]);
    DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[1]);
  }
  // Pixels of the active page that are not 0 inside a rectangle.
  static int LitPixels(int x, int y, int w, int h) {
    int lit = 0;
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c) lit += GetPixel(I16(c), I16(r)) != 0 ? 1 : 0;
    return lit;
  }
  // Game time the host was asked to let pass.
  std::uint32_t WaitedMs() const {
    std::uint32_t total = 0;
    for (const auto& w : host->waits) total += w.until - w.from;
    return total;
  }
  // The step RandomBelow(range) will give next, without disturbing the stream for the call that follows.
  static int PeekBelow(std::uint16_t range, std::uint32_t seed) {
    SeedRandomWith(seed);
    const int v = RandomBelow(range);
    SeedRandomWith(seed);
    return v;
  }
};

// A seed whose first RandomBelow(n) is the wanted roll; fails the test when none is found.
inline std::uint32_t SeedForRoll(std::uint16_t n, int roll) {
  for (std::uint32_t seed = 1; seed < 10000; ++seed) {
    SeedRandomWith(seed);
    if (RandomBelow(n) == roll) return seed;
  }
  ADD_FAILURE() << "no seed gives roll " << roll << " of " << n;
  return 0;
}
