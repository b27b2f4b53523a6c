// The window's settings file kept consistent with itself: a key given twice, a file at the size limit, two
// games writing at once, a file of many bad lines, and the reason a rewrite failed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/sdl/settings_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// Each test names a folder of its own, so the files of one do not get into another's, which
// matters where a test counts what its folder holds.
fs::path Fresh(const std::string& name) { return FreshArtifactFolder("settings_consistency", name); }
}  // namespace

TEST(SettingsFile, AKeyGivenTwiceIsRememberedWhicheverLineReadingTakes) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  };
  // The key's lines differ, agree, or differ only in a trailing comment, and in the first case
  // another key stands between them. Whichever of the lines reading takes, the saved value must
  // come back.
  const Case cases[] = {
      {"window_size = 800x600\nscale = 2\nwindow_size = 700x500\n", "window_size", "1000x750"},
      {"fullscreen = 0\nfullscreen = 0  # again\n", "fullscreen", "1"},
      {"fullscreen = 1\nfullscreen = 0\n", "fullscreen", "1"},
  };
  const fs::path dir = Fresh("twice");
  for (const Case& c : cases) {
    const fs::path path = dir / "rimblaze.conf";
    Put(path, c.text);
    ASSERT_TRUE(SaveSettingsFile(path.string(), {{c.key, c.value}})) << c.text;
    std::vector<std::string> complaints;
    const WindowSettings s = ReadSettingsFile(path.string(), complaints);
    EXPECT_TRUE(complaints.empty()) << c.text;
    if (std::string(c.key) == "window_size") {
      EXPECT_EQ(s.windowW, 1000) << c.text;
      EXPECT_EQ(s.windowH, 750) << c.text;
    } else {
      EXPECT_TRUE(s.fullscreen) << c.text;
    }
  }
  // The cases share one path, so this sees only the last one: 1 and 0 on two lines have both
  // become 1, with no line added or dropped.
  EXPECT_EQ(Slurp(dir / "rimblaze.conf"), "fullscreen = 1\nfullscreen = 1\n") << "every line of the key, in its place";
}

TEST(SettingsFile, TheRewriteNeverWritesWhatReadingWouldRefuse) {
  const fs::path dir = Fresh("limit");
  const fs::path path = dir / "rimblaze.conf";
  // 65,536 bytes: the most reading takes. A value added would take it past.
  std::string text = "# " + std::string(65536 - 3, 'x') + "\n";
  // "# " and the newline are 3 bytes, so 65,533 x's bring the file to exactly 65,536.
  ASSERT_EQ(text.size(), 65536u);
  Put(path, text);
  std::vector<std::string> complaints;
  ReadSettingsFile(path.string(), complaints);
  EXPECT_TRUE(complaints.empty()) << "the file itself is within the limit";
  std::string why;
  // The key is not in the file yet, so saving it would have to add a line, and even one byte more
  // is past the limit.
  EXPECT_FALSE(SaveSettingsFile(path.string(), {{"window_size", "800x600"}}, &why));
  EXPECT_EQ(why, "it would grow past 64 KiB");
  EXPECT_EQ(Slurp(path), text) << "left as it was";
  // A rewrite that stays within the limit is written.
  text = "window_size = 1x1\n# " + std::string(65536 - 21, 'x') + "\n";
  Put(path, text);
  // The first line is 18 bytes and the second adds 3 around its x's, hence the 21 taken off. "8x6"
  // is as long as "1x1", so the rewritten file is again exactly 65,536 bytes and must still be
  // accepted.
  ASSERT_TRUE(SaveSettingsFile(path.string(), {{"window_size", "8x6"}}, &why)) << why;
  ReadSettingsFile(path.string(), complaints);
  EXPECT_TRUE(complaints.empty());
}

TEST(SettingsFile, TwoGamesWritingAtOnceLoseNothing) {
  const fs::path dir = Fresh("together");
  const std::string path = (dir / "rimblaze.conf").string();
  Put(path, "# the games' keys\n");
  // Each game sets a key of its own, many times over; a read-modify-write without the lock loses some.
  constexpr int Games = 8, Rounds = 40;
  std::vector<pid_t> children;
  for (int g = 0; g < Games; ++g) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The save stands before the && in the loop, so a failed round is remembered but the later
      // rounds still run.
      bool ok = true;
      for (int round = 1; round <= Rounds; ++round)
        ok = SaveSettingsFile(path, {{"game" + std::to_string(g), std::to_string(round)}}) && ok;
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // All children are waited for before the file is read; otherwise a game still writing would look
  // like a lost value. The child leaves by _exit, so it neither goes on into the rest of the test
  // nor runs the parent's exit handlers.
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game's write failed";
  }
  const std::string text = Slurp(path);
  // A game writes its rounds in order, so its last value must be 40. The newline in the searched
  // text makes the whole value match.
  for (int g = 0; g < Games; ++g)
    EXPECT_NE(text.find("game" + std::to_string(g) + " = " + std::to_string(Rounds) + "\n"), std::string::npos)
        << "game " << g << "'s last value is lost:\n"
        << text;
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1) << "no temporary file and no lock file left beside it";
}

TEST(SettingsFile, ManyBadLinesAreAFewLinesAndACount) {
  struct Case {
    int badLines;
    std::size_t told;  // complaints in all
  };
  // Up to six bad lines are told one by one. From seven on, the first five are told and the sixth
  // complaint counts the rest: 7 gives "and 2 more", 32768 gives "and 32763 more".
  const Case cases[] = {{1, 1}, {6, 6}, {7, 6}, {32768, 6}};
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < c.badLines; ++i) text += "no equals sign\n";
    std::vector<std::string> complaints;
    // The text is parsed directly, not through a file: 32768 lines of 15 bytes are 491,520 bytes,
    // far past the 65,536 that reading a file takes.
    ParseSettings(text, "m.conf", complaints);
    ASSERT_EQ(complaints.size(), c.told) << c.badLines;
    EXPECT_EQ(complaints[0], "m.conf:1: expected \"key = value\", found \"no equals sign\"");
    if (c.badLines > 6) {
      EXPECT_EQ(complaints[4], "m.conf:5: expected \"key = value\", found \"no equals sign\"");
      EXPECT_EQ(complaints[5], "m.conf: and " + std::to_string(c.badLines - 5) + " more");
    } else {
      EXPECT_EQ(complaints.back(),
                "m.conf:" + std::to_string(c.badLines) + ": expected \"key = value\", found \"no equals sign\"");
    }
  }
}

TEST(SettingsFile, AFailedRewriteSaysWhy) {
  const fs::path dir = Fresh("why");
  struct Case {
    const char* what;
    std::string path;
    const char* why;
  };
  fs::create_directories(dir / "folder");
  // A plain blocking open of a FIFO with nobody at its other end would wait for ever, so that this
  // case returns at all is part of what is tested.
  ASSERT_EQ(::mkfifo((dir / "fifo.conf").c_str(), 0644), 0);
  // One byte more than the 65,536 that reading takes.
  Put(dir / "long.conf", std::string(65537, '#'));
  const Case cases[] = {
      {"a folder in its place", (dir / "folder").string(), "not a plain file"},
      {"a FIFO in its place", (dir / "fifo.conf").string(), "not a plain file"},
      {"a file beyond any settings file", (dir / "long.conf").string(), "longer than any settings file"},
      {"a link that goes round", (dir / "loop.conf").string(), "Too many levels of symbolic links"},
  };
  // The link's target is its own name in the same folder, so following it never ends. The expected
  // reason is the C library's text for ELOOP, which depends on that library's wording.
  fs::create_symlink("loop.conf", dir / "loop.conf");
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(SaveSettingsFile(c.path, {{"fullscreen", "1"}}, &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
  // A rewrite that put a new file in its place would have left a regular file here.
  EXPECT_EQ(fs::status(dir / "fifo.conf").type(), fs::file_type::fifo);
}

TEST(SettingsFile, ARelativeHomeOrConfigFolderCountsAsNone) {
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied before the setenv calls below, which may make the pointers from getenv stale.
  // Afterwards the pointers serve only to tell a variable that was unset from one that was empty.
  const std::string keepConfig = oldConfig != nullptr ? oldConfig : "";
  const char* oldHome = std::getenv("HOME");
  const std::string keepHome = oldHome != nullptr ? oldHome : "";
  ::setenv("XDG_CONFIG_HOME", "relconfig", 1);
  ::setenv("HOME", "relhome", 1);
  EXPECT_EQ(SettingsPath(), "");
  ::setenv("HOME", "/home/al", 1);
  // XDG_CONFIG_HOME is still the relative "relconfig" here, so it is passed over and the path is
  // built from HOME.
  EXPECT_EQ(SettingsPath(), "/home/al/.config/rimblaze/rimblaze.conf");
  // The environment belongs to the whole process, so both variables are put back for the tests
  // that follow. The checks above are EXPECT, not ASSERT, so a failed one still gets here.
  if (oldConfig != nullptr) ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
  if (oldConfig == nullptr) ::unsetenv("XDG_CONFIG_HOME");
  if (oldHome != nullptr) ::setenv("HOME", keepHome.c_str(), 1);
  if (oldHome == nullptr) ::unsetenv("HOME");
}
