// The WAV rendering of the speaker: a square wave in game time, at the window's wave and volume.
#include <gtest/gtest.h>

#include <cmath>

#include "host/square_wave.h"
#include "host/wav_writer.h"
#include "machine/sound.h"
#include "support/test_machine_support.h"

TEST(Wav, SpeakerRendersAsASquareWaveInGameTime) {
  const std::string path = ArtifactPath("speaker_test.wav");
  UseHeadless("", path);
  Tone(1000);
  Wait(100);
  Silence();
  Wait(100);
  Tone(500);
  Wait(100);
  CurrentHost()->Finish(GameClockMs());
  SetHost(nullptr);
  Silence();
  const std::string wav = Slurp(path);
  ASSERT_EQ(wav.size(), 44u + 300u * 48000u / 1000u * 2u);  // the rate the window's sound card plays at
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  auto sample = [&](std::size_t i) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(wav[44 + 2 * i]) |
                                     (static_cast<unsigned char>(wav[45 + 2 * i]) << 8));
  };
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (sample(i) > 0) != (sample(i - 1) > 0) ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(crossings(0, 4800), 199, 2);  // 1000 Hz: two edges a cycle
  // Silence, once the 2 ms fade of the tone (96 samples) is over.
  EXPECT_EQ(crossings(4800 + 96, 9600), 0);
  for (std::size_t i = 4800 + 96; i < 9600; ++i) ASSERT_EQ(sample(i), 0) << i;
  EXPECT_NEAR(crossings(9600, 14400), 99, 2);  // 500 Hz
}

TEST(Wav, TheFileIsTheWindowsSquareWaveAtTheGivenVolume) {
  // The same square wave the sound card plays: rendered here by hand at the same rate, sample for
  // sample, and at half the volume half as loud; a soft start, no sample at full scale.
  auto render = [](const std::string& path, int volume) {
    WavWriter wav;
    wav.SetVolume(volume);
    if (!wav.Open(path)) return false;
    wav.Change(0, 440.0);
    wav.Change(50, 0.0);
    return wav.Close(100);
  };
  const std::string full = ArtifactPath("wave_full.wav"), half = ArtifactPath("wave_half.wav");
  ASSERT_TRUE(render(full, 100));
  ASSERT_TRUE(render(half, 50));
  const std::string a = Slurp(full), b = Slurp(half);
  ASSERT_EQ(a.size(), 44u + 4800u * 2u);
  auto sample = [](const std::string& w, std::size_t i) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(w[44 + 2 * i]) |
                                     (static_cast<unsigned char>(w[45 + 2 * i]) << 8));
  };
  SquareWave wave;
  wave.Set(440.0);
  std::vector<float> expect(2400);
  wave.Render(expect.data(), 2400, SpeakerRate);
  int loudest = 0, loudestHalf = 0;
  for (std::size_t i = 0; i < 2400; ++i) {
    EXPECT_NEAR(sample(a, i), expect[i] * 32767.0f, 1.0f) << i;
    loudest = std::max(loudest, std::abs(static_cast<int>(sample(a, i))));
    loudestHalf = std::max(loudestHalf, std::abs(static_cast<int>(sample(b, i))));
  }
  EXPECT_LT(std::abs(static_cast<int>(sample(a, 0))), 200);  // the tone starts softly
  EXPECT_NEAR(loudest, SquareWave::Volume * 32767.0f, 400.0f);
  EXPECT_NEAR(loudestHalf * 2, loudest, 4);
  const std::string none = ArtifactPath("wave_none.wav");
  ASSERT_TRUE(render(none, 0));
  const std::string c = Slurp(none);
  for (std::size_t i = 0; i < 4800; ++i) ASSERT_EQ(sample(c, i), 0) << i;
}
