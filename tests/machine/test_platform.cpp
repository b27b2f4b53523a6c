// The operating system's part (machine/platform.h) as both its forms must behave: run natively and,
// in the Windows build, under Wine.
#include "machine/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {
namespace fs = std::filesystem;

// The names in folder, sorted, to see that nothing was left beside a file.
std::vector<std::string> Names(const std::string& folder) {
  // directory_iterator gives entries in no fixed order, so they are sorted before a test compares
  // them.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST(Platform, TheSafeRewriteMakesAndReplacesAFileAndLeavesNothingBeside) {
  const std::string folder = FreshArtifactFolder("platform", "rewrite");
  const std::string file = folder + "/settings.conf";
  const char* failed = nullptr;
  ASSERT_EQ(platform::ReplaceFileText(file, "one\n", failed), 0) << failed;
  EXPECT_EQ(Slurp(file), "one\n");
  ASSERT_EQ(platform::ReplaceFileText(file, "two\nlines\n", failed), 0) << failed;
  EXPECT_EQ(Slurp(file), "two\nlines\n");  // bytes as they are: no CR added
  // The exact list also catches a temporary file left behind by either rewrite.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"settings.conf"});
  EXPECT_NE(platform::ReplaceFileText(folder, "x", failed), 0);  // a folder is never replaced
}

TEST(Platform, AnAppendSeesTheSizeAndTheLastByteAndWritesWhole) {
  const std::string file = FreshArtifactFolder("platform", "append") + "/history.tsv";
  std::vector<std::pair<std::int64_t, char>> seen;
  // Makes the callback that AppendWhole asks for the text: it notes the size and last byte it was
  // given, then hands back its own copy of text. seen is shared by reference, so both appends add
  // to one list.
  const auto compose = [&seen](const std::string& text) {
    return [&seen, text](std::int64_t size, char last) {
      seen.emplace_back(size, last);
      return text;
    };
  };
  EXPECT_EQ(platform::AppendWhole(file, compose("head\nab")), "");
  EXPECT_EQ(platform::AppendWhole(file, compose("c\n")), "");
  EXPECT_EQ(Slurp(file), "head\nabc\n");
  // One entry per append: the callback ran once each time.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<std::int64_t, char>{0, '\n'}));  // a new file: empty, as if a line had ended
  // The first text is 4 + 1 + 2 = 7 bytes ending in b, so the second callback can tell that the
  // line is still open, and its c completes abc.
  EXPECT_EQ(seen[1], (std::pair<std::int64_t, char>{7, 'b'}));
  EXPECT_EQ(platform::AppendWhole(FreshArtifactFolder("platform", "append_folder"), compose("x")), "not a plain file");
}

TEST(Platform, OneFileUnderTwoSpellingsIsTheSameAndADeviceIsNone) {
  const std::string folder = FreshArtifactFolder("platform", "same");
  Put(folder + "/a.txt", "a");
  Put(folder + "/b.txt", "b");
  // The two spellings differ as text, so comparing the strings would not be enough.
  EXPECT_TRUE(platform::SameFile(folder + "/a.txt", folder + "/./a.txt"));
  EXPECT_TRUE(platform::SameFile(folder + "/new.txt", folder + "/sub/../new.txt"));  // neither there yet
  EXPECT_FALSE(platform::SameFile(folder + "/a.txt", folder + "/b.txt"));
  EXPECT_TRUE(platform::IsFolder(folder));
  EXPECT_TRUE(platform::RegularFile(folder + "/a.txt"));
  EXPECT_TRUE(platform::NotPlainFile(folder));
  EXPECT_FALSE(platform::NotPlainFile(folder + "/a.txt"));
  EXPECT_FALSE(platform::Present(folder + "/none"));
}

TEST(Platform, AFolderLockIsTakenAndLetGo) {
  const std::string file = FreshArtifactFolder("platform", "lock") + "/rimblaze.conf";
  // The lock lives for one pass of the loop and is released by its destructor. Round 1 is the
  // check for that: a lock still held from round 0 should show as Busy.
  for (int round = 0; round < 2; ++round) {
    const platform::FolderLock lock(file);
    EXPECT_FALSE(lock.Busy()) << "round " << round;
  }
}

TEST(Platform, AbsolutePathsAndSeparators) {
  EXPECT_TRUE(platform::IsAbsolute("/home/al"));
  EXPECT_FALSE(platform::IsAbsolute("home/al"));
  EXPECT_FALSE(platform::IsAbsolute(""));
  // Indices count from 0: the slashes in a/b/c are at 1 and 3, and the last one wins.
  EXPECT_EQ(platform::LastSeparator("a/b/c"), 3u);
  EXPECT_EQ(platform::LastSeparator("abc"), std::string::npos);
}
