// Keys made and let go inside one of the game's longer waits, played whole by the program: the keyboard
// hook would have set and cleared the key inside the wait, so afterwards the key is only latched,
// never seen held (an option's pause, the last Get Ready wait, the tune's last note).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "support/test_game_binary.h"
#include "support/test_support.h"

namespace {
// The options confirmed at 5000, 5300 ... and the name kept with the Enter at NameEnterMs.
constexpr std::uint32_t NameEnterMs = 6500;

// The trace's first line of the given kind, or empty.
std::string FirstLine(const std::string& trace, const std::string& kind) {
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kind + " ", 0) == 0) return line;
  return "";
}

// The value of field in a trace line ("human" of "tick n=1 ... human=219,415 ...").
std::string Field(const std::string& line, const std::string& field) {
  const auto at = line.find(" " + field + "=");
  if (at == std::string::npos) return "";
  const auto from = at + field.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

// Plays script (ending at endMs) and hands back its trace.
std::string TraceOf(const std::string& name, const std::string& script, std::uint32_t endMs) {
  const auto dir = GameFolder(name);
  Put(dir / "s.script", script + std::to_string(endMs) + " quit\n");
  const RunResult r = RunGameBinary(dir, "--headless --seed 4 --script s.script --trace trace.txt");
  EXPECT_EQ(r.code, 0) << name << ": " << r.err;
  return Slurp(dir / "trace.txt");
}

// Enter taps for the options from optionsFrom on, 300 ms apart, with extra lines among them.
std::string Options(const std::string& between, const char* sound = "") {
  return std::string("5000 tap Enter\n5300 tap Enter\n5600 tap Enter\n") + between + "5900 tap Enter\n" + sound +
         "6200 tap Enter\n" + std::to_string(NameEnterMs) + " tap Enter\n";
}
}  // namespace

TEST(TapsInWaits, AnOptionsPauseLatchesTheSecondTapOnly) {
  // Winner's Outs: a tap turns it to Yes, and a second tap inside its 130 ms pause is let go before the
  // pause ends, so it does not turn it back.
  const std::string outs =
      TraceOf("outs", Options("5700 press Right\n5740 release Right\n5760 press Right\n5800 release Right\n"), 20000);
  EXPECT_EQ(Field(FirstLine(outs, "match"), "outs"), "1");
  // Play to: the second Up inside the 120 ms pause after the first counts nothing.
  const std::string playTo =
      TraceOf("play_to", "4400 press Up\n4440 release Up\n4460 press Up\n4500 release Up\n" + Options(""), 20000);
  EXPECT_EQ(Field(FirstLine(playTo, "match"), "playto"), "22");
}

TEST(TapsInWaits, AKeyLetGoInsideTheLastWaitBeforeTheMatchDoesNotRun) {
  // With the sound off the match starts as Get Ready ends: Right tapped inside its last 120 ms wait.
  const std::uint32_t lastWait = NameEnterMs + 19 * 120;
  const std::string quiet = "6000 tap Right\n";  // "Music & Sound" turned off
  const std::string getReady = Options("", quiet.c_str()) + std::to_string(lastWait + 20) + " press Right\n" +
                               std::to_string(lastWait + 70) + " release Right\n";
  const std::string still = TraceOf("get_ready", getReady, 20000);
  ASSERT_EQ(Field(FirstLine(still, "match"), "sound"), "0");
  EXPECT_EQ(Field(FirstLine(still, "tick"), "human"), "219,415");

  // With the sound on, Left tapped inside the tune's last note (520 ms, ending as the first tick begins).
  const std::string plain = TraceOf("tune_plain", Options(""), 20000);
  const long firstTick = std::atol(Field(FirstLine(plain, "tick"), "t").c_str());
  ASSERT_GT(firstTick, 0) << plain;
  const long tuneEnd = firstTick - 150;  // the first tick's dribble waits six times 25 ms
  const std::string tune =
      Options("") + std::to_string(tuneEnd - 300) + " press Left\n" + std::to_string(tuneEnd - 200) + " release Left\n";
  const std::string tapped = TraceOf("tune_tap", tune, 20000);
  EXPECT_EQ(Field(FirstLine(tapped, "tick"), "human"), "219,415");
  EXPECT_EQ(Field(FirstLine(tapped, "tick"), "t"), Field(FirstLine(plain, "tick"), "t"));
  // The same Left held past the note's end does run him at the first tick.
  const std::string held = Options("") + std::to_string(tuneEnd - 300) + " press Left\n" +
                           std::to_string(firstTick + 100) + " release Left\n";
  EXPECT_NE(Field(FirstLine(TraceOf("tune_held", held, 20000), "tick"), "human"), "219,415");
}
