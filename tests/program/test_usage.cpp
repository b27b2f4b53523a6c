// What --help tells: the player's options first, then those for recording, replaying and testing, and
// the window's own keys.
#include <gtest/gtest.h>

#include "program/command_line.h"

TEST(Usage, ThePlayersOptionsComeFirst) {
  const std::string text = UsageText();
  const std::size_t testing = text.find("Recording, replaying and testing:");
  ASSERT_NE(testing, std::string::npos);
  for (const char* player : {"--fullscreen", "--scale", "--aspect", "--volume", "--history", "--help", "--version"}) {
    EXPECT_LT(text.find(player), testing) << player;
  }
  for (const char* test : {"--record", "--script", "--headless", "--trace", "--seed", "--wav", "--adapter"}) {
    const std::size_t at = text.find(std::string("  ") + test);
    EXPECT_NE(at, std::string::npos) << test;
    EXPECT_GT(at, testing) << test;
  }
  EXPECT_NE(text.find("F1 shows the keys"), std::string::npos);
  // --history is an option like the others: taken alone, refused with a value.
  const char* alone[] = {"rimblaze", "--history"};
  EXPECT_TRUE(ParseCommandLine(2, alone).history);
  const char* valued[] = {"rimblaze", "--history=1"};
  EXPECT_THROW(ParseCommandLine(2, valued), CommandLineError);
}
