// The speaker: tones through the timer divisor, low frequencies ignored, a tone held across waits.
#include <gtest/gtest.h>

#include "machine/sound.h"
#include "support/test_machine_support.h"

TEST(Speaker, TonesUseTheTimerDivisorAndIgnoreLowFrequencies) {
  UseHeadless("");
  Silence();
  Tone(18);
  EXPECT_EQ(SpeakerHz(), 0.0) << "18 Hz or less starts nothing";
  Tone(1000);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 1193.0);
  Tone(5);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 1193.0) << "a low frequency leaves the tone sounding";
  Tone(19);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 62799.0);
  Wait(100);
  EXPECT_DOUBLE_EQ(SpeakerHz(), 1193181.0 / 62799.0) << "a tone keeps sounding across waits";
  Silence();
  EXPECT_EQ(SpeakerHz(), 0.0);
  SetHost(nullptr);
}
