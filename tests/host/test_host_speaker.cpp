// The window's speaker wave: the right pitch, no click when a tone starts or stops, and a change
// heard at once, within one block of the 384 samples the audio callback renders at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/square_wave.h"

namespace {
constexpr int Rate = 48000;

std::vector<float> Render(SquareWave& wave, int count) {
  std::vector<float> out(static_cast<std::size_t>(count));
  wave.Render(out.data(), count, Rate);
  return out;
}

int SignChanges(const std::vector<float>& s, std::size_t from = 0) {
  int n = 0;
  for (std::size_t i = from + 1; i < s.size(); ++i) n += (s[i] > 0.0f) != (s[i - 1] > 0.0f) ? 1 : 0;
  return n;
}

float Loudest(const std::vector<float>& s) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}
}  // namespace

TEST(SpeakerWave, SilentUntilATone) {
  SquareWave wave;
  EXPECT_EQ(Loudest(Render(wave, 512)), 0.0f);
}

TEST(SpeakerWave, SoundsAtThePitchAndAModerateLevel) {
  SquareWave wave;
  wave.Set(1000.0);
  const auto s = Render(wave, Rate);  // one second
  EXPECT_NEAR(SignChanges(s), 2000, 4);
  EXPECT_LE(Loudest(s), SquareWave::Volume * 1.01f);
  EXPECT_GE(Loudest(s), SquareWave::Volume * 0.99f);
}

TEST(SpeakerWave, StartsAndStopsWithoutAStep) {
  SquareWave wave;
  wave.Set(440.0);
  const auto start = Render(wave, 96);  // the 2 ms rise
  for (std::size_t i = 0; i < start.size(); ++i)
    EXPECT_LE(std::fabs(start[i]), SquareWave::Volume * static_cast<float>(i + 1) / 96.0f + 1e-4f) << i;
  Render(wave, 1000);
  wave.Set(0.0);
  const auto stop = Render(wave, 200);
  for (std::size_t i = 0; i < 96; ++i)
    EXPECT_LE(std::fabs(stop[i]), SquareWave::Volume * (1.0f - static_cast<float>(i) / 96.0f) + 1e-4f) << i;
  EXPECT_EQ(Loudest(std::vector<float>(stop.begin() + 97, stop.end())), 0.0f);
}

TEST(SpeakerWave, AChangeIsHeardInTheNextBlock) {
  SquareWave wave;
  wave.Set(1000.0);
  Render(wave, 4800);
  wave.Set(3000.0);
  const auto block = Render(wave, 128);  // 2.7 ms: 3000 Hz makes 16 sign changes in it, 1000 Hz 5
  EXPECT_NEAR(SignChanges(block), 16, 1);
}
