// The session's output files: a write that fails is reported once and never taken for success, and
// the WAV file stays valid at the format's 4 GiB limit.
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/square_wave.h"
#include "host/wav_writer.h"
#include "machine/output_file.h"
#include "support/test_support.h"

namespace {
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

std::int16_t Sample(const std::string& wav, std::size_t i) {
  const auto lo = static_cast<unsigned char>(wav[44 + 2 * i]), hi = static_cast<unsigned char>(wav[45 + 2 * i]);
  return static_cast<std::int16_t>(lo | (hi << 8));
}
}  // namespace

TEST(OutputFile, AFullDeviceIsOneLineNamingTheFileAndFailsTheRun) {
  OutputFile out;
  ASSERT_TRUE(out.Open("/dev/full", "trace"));
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2000; ++i) out.Write("tick n=1 t=4352 human=219,415 cpu=405,415\n");  // past any buffer
  const bool closed = out.Close();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(out.Failed());
  EXPECT_TRUE(AnyOutputFailed());
  EXPECT_EQ(err, "rimblaze: cannot write trace /dev/full: No space left on device\n");
}

TEST(OutputFile, AFailureAtTheCloseIsCaughtToo) {
  OutputFile out;
  ASSERT_TRUE(out.Open("/dev/full", "record"));
  testing::internal::CaptureStderr();
  out.Write("12 press Left\n");  // fits the buffer: only the close finds the device full
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rimblaze: cannot write record /dev/full: No space left on device\n");
}

TEST(OutputFile, AFileThatCannotBeCreatedSaysWhy) {
  OutputFile out;
  EXPECT_FALSE(out.Open(ArtifactPath("no such folder/trace.txt"), "trace"));
  EXPECT_NE(out.OpenError().find("cannot create trace "), std::string::npos);
  EXPECT_NE(out.OpenError().find("no such folder/trace.txt: No such file or directory"), std::string::npos);
}

TEST(WavFile, TheSpeakerIsRenderedAsItChanges) {
  const std::string path = ArtifactPath("outputs_tone.wav");
  WavWriter wav(1000);  // one sample a millisecond, to count them by hand
  ASSERT_TRUE(wav.Open(path));
  wav.Change(10, 250.0);  // silence for 10 ms, then 250 Hz: four samples a cycle
  wav.Change(30, 0.0);
  ASSERT_TRUE(wav.Close(40));
  const std::string bytes = Slurp(path);
  ASSERT_EQ(bytes.size(), 44u + 2u * 40u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32(bytes, 4), 36u + 80u);
  EXPECT_EQ(Le32(bytes, 40), 80u);
  // The window's square wave: band-limited, so each edge falls on a sample at the middle (0), with
  // the high and low half-cycles between; it starts and stops within its 2 ms ramp (two samples).
  const int loud = static_cast<int>(SquareWave::Volume * 32767.0f + 0.5f);
  for (std::size_t i = 0; i < 40; ++i) {
    const int s = Sample(bytes, i);
    EXPECT_LE(std::abs(s), loud) << i;
    if (i < 10 || i >= 32) {
      EXPECT_EQ(s, 0) << i;
    }
    if (i >= 12 && i < 30 && (i - 10) % 4 == 1) {
      EXPECT_NEAR(s, loud, 2) << i;
    }
    if (i >= 12 && i < 30 && (i - 10) % 4 == 3) {
      EXPECT_NEAR(s, -loud, 2) << i;
    }
    if (i >= 12 && i < 30 && (i - 10) % 2 == 0) {
      EXPECT_EQ(s, 0) << i;
    }
  }
}

TEST(WavFile, StopsAtTheFormatsLimitWithOneLineAndStaysValid) {
  // The real limit: the RIFF size (36 bytes more than the data) must still fit 32 bits.
  EXPECT_EQ(WavWriter::MaxDataBytes, 4294967258u);
  EXPECT_LE(WavWriter::MaxDataBytes + 36u, 0xFFFFFFFFu);
  // The same stop on a small limit: 100 samples at 1000 Hz, met by a session of half a second.
  const std::string path = ArtifactPath("outputs_limit.wav");
  WavWriter wav(1000, 200);
  ASSERT_TRUE(wav.Open(path));
  testing::internal::CaptureStderr();
  wav.Change(0, 100.0);
  wav.Change(300, 0.0);
  wav.Change(400, 200.0);
  EXPECT_TRUE(wav.Close(500));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "rimblaze: WAV file " + path + " stops at the format's 4 GiB limit, after 0:00:00 of game time\n");
  const std::string bytes = Slurp(path);
  ASSERT_EQ(bytes.size(), 44u + 200u);
  EXPECT_EQ(Le32(bytes, 4), 236u);
  EXPECT_EQ(Le32(bytes, 40), 200u);
}

TEST(WavFile, AFullDeviceIsReportedOnce) {
  WavWriter wav(44100);
  ASSERT_TRUE(wav.Open("/dev/full"));
  testing::internal::CaptureStderr();
  wav.Change(0, 440.0);
  EXPECT_FALSE(wav.Close(2000));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rimblaze: cannot write WAV file /dev/full: No space left on device\n");
}
