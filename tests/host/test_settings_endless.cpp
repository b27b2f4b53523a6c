// The window's settings file as a link to an endless device: refused as a file that cannot be read, and
// never replaced, so the device is left as it is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "host/sdl/settings_file.h"
#include "support/test_support.h"

TEST(SettingsFile, AnEndlessFileGivesTheDefaultsAndIsNeverReplaced) {
  const std::filesystem::path link = ArtifactPath("settings_endless.conf");
  std::filesystem::remove(link);
  std::filesystem::create_symlink("/dev/zero", link);
  std::vector<std::string> complaints;
  const WindowSettings s = ReadSettingsFile(link.string(), complaints);
  EXPECT_EQ(s.scale, WindowSettings{}.scale);
  ASSERT_EQ(complaints.size(), 1u);
  // Not a regular file: refused unread, as a file that cannot be read.
  EXPECT_EQ(complaints[0], link.string() + ": cannot be read; the defaults are used");
  std::string why;
  EXPECT_FALSE(SaveSettingsFile(link.string(), {{"scale", "2"}}, &why));
  EXPECT_EQ(why, "not a plain file");
  struct stat st {};
  ASSERT_EQ(::stat("/dev/zero", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}
