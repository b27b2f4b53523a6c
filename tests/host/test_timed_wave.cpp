// The speaker's stream against the game-time rendering (what --wav writes): the out-of-bounds sweep,
// 700 Hz down one step each millisecond, posted as the window's game posts it (up to 8 ms ahead of the
// wall, in bursts) and rendered in the sound card's blocks, is the same wave sample for sample, only
// later; and a change lands at its own sample whatever the block size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/square_wave.h"
#include "host/timed_wave.h"

namespace {
constexpr int Rate = 48000;
constexpr std::int64_t Ms = 1'000'000;

struct Step {
  std::uint32_t ms;
  double hz;
};

// The sweep with the silence after it, starting at game time 100.
std::vector<Step> Sweep() {
  std::vector<Step> steps;
  for (int f = 700; f >= 19; --f) steps.push_back({static_cast<std::uint32_t>(100 + 700 - f), static_cast<double>(f)});
  steps.push_back({steps.back().ms + 1, 0.0});
  return steps;
}

// The game-time rendering: sample i sounds at game time i / Rate, each change at its millisecond's first sample.
std::vector<float> GameTime(const std::vector<Step>& steps, std::size_t total) {
  SquareWave wave;
  std::vector<float> out(total);
  std::size_t done = 0;
  for (const Step& s : steps) {
    const std::size_t at = static_cast<std::size_t>(s.ms) * Rate / 1000;
    wave.Render(out.data() + done, static_cast<int>(at - done), Rate);
    done = at;
    wave.Set(s.hz);
  }
  wave.Render(out.data() + done, static_cast<int>(total - done), Rate);
  return out;
}

// The stream: blocks of block samples asked for every block's duration of real time, the game posting
// each change when its clock gets there, its clock leading the wall by lead ms at most (in bursts).
std::vector<float> Streamed(const std::vector<Step>& steps, int block, std::int64_t leadMs, std::size_t total) {
  TimedWave wave(Rate, block);
  std::vector<float> out(total + static_cast<std::size_t>(block));  // whole blocks, the last one past total
  const std::int64_t anchorNs = 5 * Ms;                             // game time 0 is due at 5 ms on the wall
  std::size_t next = 0;
  for (std::size_t done = 0; done < total; done += static_cast<std::size_t>(block)) {
    const std::int64_t nowNs = static_cast<std::int64_t>(done) * 1'000'000'000 / Rate;
    // The game runs ahead to the wall plus its lead, then sleeps: everything due by then is posted.
    while (next < steps.size() && anchorNs + steps[next].ms * Ms <= nowNs + leadMs * Ms) {
      wave.Post(steps[next].ms, steps[next].hz, anchorNs + steps[next].ms * Ms);
      ++next;
    }
    wave.Fill(out.data() + done, block, nowNs);
  }
  return out;
}

std::size_t FirstSound(const std::vector<float>& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0.0f) return i;
  return s.size();
}
}  // namespace

TEST(TimedWave, TheStreamIsTheGameTimeRenderingSampleForSample) {
  const std::vector<Step> steps = Sweep();
  const std::size_t total = static_cast<std::size_t>(Rate) * 2;
  const std::vector<float> reference = GameTime(steps, total);
  for (int block : {384, 192, 1024}) {
    for (std::int64_t lead : {0, 8}) {
      const std::vector<float> heard = Streamed(steps, block, lead, total);
      const std::size_t from = FirstSound(reference), shift = FirstSound(heard) - from;
      ASSERT_LT(FirstSound(heard), total) << "block " << block << ": nothing heard";
      // Heard within two blocks and 2 ms of its time on the wall (game time 0 is due at 5 ms), then the
      // same wave to the end of the sweep and its fade.
      EXPECT_LE(shift, static_cast<std::size_t>(5 * Rate / 1000 + 2 * block + Rate / 500)) << "block " << block;
      const std::size_t length = (steps.back().ms + 3) * Rate / 1000 - from;
      std::size_t differing = 0;
      for (std::size_t i = 0; i < length; ++i)
        if (std::fabs(reference[from + i] - heard[from + shift + i]) > 1e-6f) ++differing;
      EXPECT_EQ(differing, 0u) << "block " << block << ", game clock " << lead << " ms ahead";
    }
  }
}

TEST(TimedWave, QuietOnlyOnceTheSilenceHasFadedAndNothingIsToCome) {
  TimedWave wave(Rate, 384);
  std::vector<float> block(384);
  EXPECT_TRUE(wave.Quiet());
  wave.Post(10, 440.0, 10 * Ms);
  EXPECT_FALSE(wave.Quiet()) << "a tone is still to come";
  wave.Post(20, 0.0, 20 * Ms);
  for (int i = 0; i < 3; ++i) wave.Fill(block.data(), 384, i * 8 * Ms);
  EXPECT_FALSE(wave.Quiet()) << "the fade of the silence is not over";
  for (int i = 3; i < 6; ++i) wave.Fill(block.data(), 384, i * 8 * Ms);
  EXPECT_TRUE(wave.Quiet());
  EXPECT_EQ(block.back(), 0.0f);
}
