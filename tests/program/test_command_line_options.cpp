// The command line's long options: a value after "=" or in the next word, the parser starting afresh
// each time, and an option missing its value or given one it takes none of refused.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "program/command_line.h"

TEST(CommandLineOptions, ValuesAfterAnEqualsSignOrInTheNextWord) {
  auto parse = [](std::vector<const char*> args) {
    args.insert(args.begin(), "rimblaze");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
  };
  EXPECT_EQ(parse({"--scale=2"}).scale, 2);
  EXPECT_EQ(parse({"--scale", "2"}).scale, 2);
  const CommandLine fill = parse({"--scale=fill"});
  EXPECT_TRUE(fill.fill);
  EXPECT_EQ(fill.scale, 0);
  EXPECT_EQ(parse({"--aspect=off"}).aspect, std::optional<bool>(false));
  EXPECT_EQ(parse({"--volume", "0"}).volume, std::optional<int>(0));
  EXPECT_FALSE(parse({}).volume.has_value());
  const CommandLine headless = parse({"--script=a b.txt", "--headless", "--seed=12", "--trace=t.txt"});
  EXPECT_TRUE(headless.headless);
  EXPECT_EQ(headless.scriptPath, "a b.txt");
  EXPECT_EQ(headless.seed, std::optional<std::uint32_t>(12));
  EXPECT_EQ(headless.tracePath, "t.txt");
  // The same parser twice in one process starts afresh each time.
  EXPECT_EQ(parse({"--scale=3"}).scale, 3);
  EXPECT_THROW(parse({"--headless"}), CommandLineError);
  EXPECT_THROW(parse({"--scale"}), CommandLineError);
  EXPECT_THROW(parse({"--fullscreen=1"}), CommandLineError);
}
