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
  for (int block : {384, 192, 128, 1024}) {
    // The game's clock up to 8 ms ahead of the wall, on it, or a millisecond behind (it wakes at its deadline).
    for (std::int64_t lead : {-1, 0, 8}) {
      const std::vector<float> heard = Streamed(steps, block, lead, total);
      const std::size_t from = FirstSound(reference), shift = FirstSound(heard) - from;
      ASSERT_LT(FirstSound(heard), total) << "block " << block << ": nothing heard";
      // Heard one fixed latency after its time on the wall (game time 0 is due at 5 ms), however late in
      // its millisecond the game posts it: a block and a millisecond, then the same wave to the end of the
      // sweep and its fade.
      EXPECT_EQ(shift, static_cast<std::size_t>(5 * Rate / 1000 + block + Rate / 1000))
          << "block " << block << ", game clock " << lead << " ms ahead";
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

namespace {
// Three sounds of 40 one-millisecond steps: just after the device opened, after 5 s, after two minutes.
std::vector<Step> ThreeSounds() {
  std::vector<Step> steps;
  for (std::uint32_t start : {100u, 5000u, 120000u}) {
    for (std::uint32_t i = 0; i < 40; ++i) steps.push_back({start + i, 600.0 - 5.0 * i});
    steps.push_back({start + 40, 0.0});
  }
  return steps;
}

struct Device {
  int block;
  std::int64_t lateNs;  // how late every fifth callback comes
  std::int64_t slipNs;  // the stream slips this much later for good at one minute (the server ran dry)
};

// A sound card's stream: sample n is heard at playNs(n); the callback of a block comes a block and half a
// millisecond before its first sample is heard, the first one 0.3 ms before the second (a stream filling
// its buffer), every fifth one lateNs late. The game posts each change up to 8 ms before it is due.
// Returns the stream and, for every sound, the latency from its first change's due time to the time its
// first sample is heard, in ns.
std::vector<std::int64_t> Latencies(const std::vector<Step>& steps, const Device& d, std::vector<float>& out,
                                    std::size_t total) {
  TimedWave wave(Rate, d.block);
  wave.Restart(d.block);
  out.assign(total + static_cast<std::size_t>(d.block), 0.0f);
  const std::int64_t blockNs = static_cast<std::int64_t>(d.block) * 1'000'000'000 / Rate;
  const std::int64_t anchorNs = 3 * Ms;  // game time 0 is due at 3 ms
  auto playNs = [&](std::size_t n) {
    const std::int64_t slip = n >= static_cast<std::size_t>(Rate) * 60 ? d.slipNs : 0;
    return 10 * Ms + static_cast<std::int64_t>(n) * 1'000'000'000 / Rate + slip;
  };
  std::size_t next = 0;
  int k = 0;
  for (std::size_t done = 0; done < total; done += static_cast<std::size_t>(d.block), ++k) {
    std::int64_t nowNs = playNs(done) - blockNs - Ms / 2 + (k % 5 == 4 ? d.lateNs : 0);
    if (k == 0) nowNs = playNs(static_cast<std::size_t>(d.block)) - blockNs - Ms / 2 - 3 * Ms / 10;
    while (next < steps.size() && anchorNs + steps[next].ms * Ms <= nowNs + 8 * Ms) {
      wave.Post(steps[next].ms, steps[next].hz, anchorNs + steps[next].ms * Ms);
      ++next;
    }
    wave.Fill(out.data() + done, d.block, nowNs);
  }
  std::vector<std::int64_t> latencies;
  for (std::uint32_t start : {100u, 5000u, 120000u}) {
    // The stream's samples run 7 ms ahead of game time's here (heard at 10 ms, game time 0 due at 3 ms).
    std::size_t n = static_cast<std::size_t>(start) * Rate / 1000 - static_cast<std::size_t>(Rate) / 50;
    while (n < total && out[n] == 0.0f) ++n;
    latencies.push_back(playNs(n) - (anchorNs + start * Ms));
  }
  return latencies;
}
}  // namespace

// Every sound is heard one fixed latency after its due time, whether the device just opened or has been
// open for minutes, a late callback or a slip of the stream aside, and the wave is the game-time rendering.
TEST(TimedWave, EverySoundOneFixedLatencyAfterItsTime) {
  const std::vector<Step> steps = ThreeSounds();
  const std::size_t total = static_cast<std::size_t>(Rate) * 121;
  const std::vector<float> reference = GameTime(steps, total);
  // clang-format off
  const Device devices[] = {
    {192, 0, 0}, {192, 3 * Ms, 0}, {96, 1 * Ms, 0}, {192, 0, 5 * Ms}, {96, 2 * Ms, 7 * Ms}, {384, 3 * Ms, 0},
  };
  // clang-format on
  for (const Device& d : devices) {
    std::vector<float> heard;
    const std::vector<std::int64_t> latency = Latencies(steps, d, heard, total);
    const std::int64_t blockNs = static_cast<std::int64_t>(d.block) * 1'000'000'000 / Rate;
    for (std::size_t i = 0; i < latency.size(); ++i) {
      SCOPED_TRACE("block " + std::to_string(d.block) + ", late " + std::to_string(d.lateNs) + ", slip " +
                   std::to_string(d.slipNs) + ", sound " + std::to_string(i));
      // Never before its time; two blocks (the lead and the stream's), the lead's millisecond and the
      // stream's half millisecond after it.
      EXPECT_GE(latency[i], 0);
      EXPECT_LE(latency[i], 2 * blockNs + 3 * Ms / 2 + Ms / 10);
      EXPECT_NEAR(static_cast<double>(latency[i]), static_cast<double>(latency[0]), 1e9 / Rate + 1.0);
    }
    // The same wave as the game-time rendering, sound by sound, only later.
    for (std::uint32_t start : {100u, 5000u, 120000u}) {
      const std::size_t from = static_cast<std::size_t>(start) * Rate / 1000;
      std::size_t a = from, b = from - static_cast<std::size_t>(Rate) / 50;
      while (reference[a] == 0.0f) ++a;
      while (heard[b] == 0.0f) ++b;
      std::size_t differing = 0;
      for (std::size_t i = 0; i < static_cast<std::size_t>(Rate) * 43 / 1000; ++i)
        if (std::fabs(reference[a + i] - heard[b + i]) > 1e-6f) ++differing;
      EXPECT_EQ(differing, 0u) << "block " << d.block << ", sound at " << start;
    }
  }
}

namespace {
// A stream that fills the server's buffer as it opens: its first atOnce blocks asked for at once, 0.1 ms
// apart, the rest as the server plays (two blocks and half a millisecond ahead); sample n heard at
// openNs + heardAfterNs + n / Rate. Renders the steps (each posted 8 ms before it is due, or at once when that
// is before the opening) from openNs for durationNs; returns the latency of the first sound after
// fromNs, from its due time to its first sample heard.
std::int64_t FreshStream(TimedWave& wave, std::int64_t openNs, std::int64_t durationNs, const std::vector<Step>& steps,
                         std::size_t& next, std::int64_t fromNs, std::int64_t heardAfterNs = Ms,
                         std::size_t atOnce = 3) {
  constexpr int Block = 128;
  const std::int64_t blockNs = static_cast<std::int64_t>(Block) * 1'000'000'000 / Rate;
  auto playNs = [&](std::size_t n) {
    return openNs + heardAfterNs + static_cast<std::int64_t>(n) * 1'000'000'000 / Rate;
  };
  wave.Restart(Block);
  std::vector<float> out(Block);
  std::int64_t latency = -1;
  for (std::size_t k = 0;; ++k) {
    const std::size_t done = k * Block;
    const std::int64_t nowNs =
        k < atOnce ? openNs + static_cast<std::int64_t>(k) * Ms / 10 : playNs(done) - 2 * blockNs - Ms / 2;
    if (nowNs > openNs + durationNs) return latency;
    while (next < steps.size() && steps[next].ms * Ms <= nowNs + 8 * Ms) {
      wave.Post(steps[next].ms, steps[next].hz, steps[next].ms * Ms);
      ++next;
    }
    wave.Fill(out.data(), Block, nowNs);
    for (int i = 0; i < Block && latency < 0; ++i)
      if (out[static_cast<std::size_t>(i)] != 0.0f && playNs(done + static_cast<std::size_t>(i)) > fromNs) {
        std::size_t first = 0;
        while (first + 1 < next && static_cast<std::int64_t>(steps[first].ms) * Ms < fromNs) ++first;
        latency = playNs(done + static_cast<std::size_t>(i)) - static_cast<std::int64_t>(steps[first].ms) * Ms;
      }
  }
}
}  // namespace

// The device let go and opened again for a tone asked for before it opened: the tone is heard at the
// latency of a stream open for a long time, not sooner as the fresh stream's empty buffer would allow.
TEST(TimedWave, AStreamJustOpenedHasTheLatencyOfOneOpenLong) {
  TimedWave wave(Rate, 128);
  // Game time is the wall's here. A tone at 2 s in the first stream (opened at 0), and one at 9.999 s,
  // before the second stream opens at 10 s.
  std::vector<Step> steps;
  for (std::uint32_t start : {2000u, 9999u}) {
    for (std::uint32_t i = 0; i < 30; ++i) steps.push_back({start + i, 500.0 + 5.0 * i});
    steps.push_back({start + 30, 0.0});
  }
  std::size_t next = 0;
  const std::int64_t open = FreshStream(wave, 0, 3000 * Ms, steps, next, 0);
  while (next < steps.size() && steps[next].ms < 10000) {  // posted while the device was closed
    wave.Post(steps[next].ms, steps[next].hz, steps[next].ms * Ms);
    ++next;
  }
  const std::int64_t fresh = FreshStream(wave, 10000 * Ms, 1000 * Ms, steps, next, 9999 * Ms);
  ASSERT_GT(open, 0);
  EXPECT_NEAR(static_cast<double>(fresh), static_cast<double>(open), 1e9 / Rate + 1.0);
}

// The device let go and taken again and again, each fresh stream's first block heard 0.5 ms or 3 ms after
// it is asked for by turns (where in the server's cycle the stream started): a tone asked for before
// each opening is heard nearer the latency of a settled stream than one stream's lead would place it
// (2.5 ms off, every time).
TEST(TimedWave, AStreamJustOpenedTakesTheLeadOfTheLastFewNotOfTheLastOne) {
  TimedWave wave(Rate, 128);
  constexpr std::int64_t Spread = 5 * Ms / 2;
  std::vector<Step> steps;
  for (std::uint32_t start : {500u}) {  // in the first stream, settled
    for (std::uint32_t i = 0; i < 30; ++i) steps.push_back({start + i, 500.0 + 5.0 * i});
    steps.push_back({start + 30, 0.0});
  }
  for (std::uint32_t s = 1; s <= 8; ++s) {  // 2 ms after each opening at s seconds
    for (std::uint32_t i = 0; i < 30; ++i) steps.push_back({s * 1000 + 2 + i, 500.0 + 5.0 * i});
    steps.push_back({s * 1000 + 32, 0.0});
  }
  std::size_t next = 0;
  // Two blocks asked for at once: the server holds no more.
  const std::int64_t settled = FreshStream(wave, 0, 700 * Ms, steps, next, 400 * Ms, Ms / 2, 2);
  ASSERT_GT(settled, 0);
  for (std::int64_t s = 1; s <= 8; ++s) {
    while (next < steps.size() && steps[next].ms * Ms < s * 1000 * Ms) ++next;  // nothing was due meanwhile
    for (std::size_t i = next; i < steps.size() && steps[i].ms * Ms <= s * 1000 * Ms + 8 * Ms; ++i, ++next)
      wave.Post(steps[i].ms, steps[i].hz, steps[i].ms * Ms);  // posted before the device opened
    const std::int64_t heardAfter = s % 2 == 0 ? Ms / 2 : Ms / 2 + Spread;
    const std::int64_t fresh = FreshStream(wave, s * 1000 * Ms, 300 * Ms, steps, next, s * 1000 * Ms, heardAfter, 2);
    ASSERT_GT(fresh, 0) << "opening " << s;
    // The first streams know only one lead; from the third on the mean of those seen is within three
    // quarters of the spread (the last one's would be the whole spread off).
    if (s >= 3) {
      EXPECT_NEAR(static_cast<double>(fresh), static_cast<double>(settled), 0.75 * Spread) << "opening " << s;
    }
  }
}

TEST(TimedWave, ChangesWaitForTheDeviceAndAFullRingLosesNoneTaken) {
  TimedWave wave(Rate, 192);
  // The device is closed: nobody reads. A repeat of the same tone is no change and takes no room.
  for (std::uint64_t i = 0; i < TimedWave::Capacity + 100; ++i)
    wave.Post(static_cast<std::uint32_t>(10 + i), i % 2 == 0 ? 440.0 : 0.0, static_cast<std::int64_t>(10 + i) * Ms);
  wave.Post(5000, 0.0, 5000 * Ms);
  EXPECT_FALSE(wave.Quiet());
  std::vector<float> block(192);
  for (int i = 0; i < 2000 && !wave.Quiet(); ++i) wave.Fill(block.data(), 192, i * 4 * Ms);
  EXPECT_TRUE(wave.Quiet()) << "every change waiting was played";
}
