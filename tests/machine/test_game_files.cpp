// Where the game finds its pictures and keeps the name: the order of the folders, what the variables
// say and what they may not, and the working folder first of all.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "machine/game_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, std::optional<std::string>>;

const char* const Variables[] = {"RIMBLAZE_DATA", "XDG_DATA_HOME", "XDG_DATA_DIRS", "HOME"};

// Sets the variables the game reads for one test (nullopt: unset) and puts back what was there after.
class Environment {
 public:
  explicit Environment(const Values& values) {
    for (const char* name : Variables) {
      const char* was = std::getenv(name);
      saved_[name] = was != nullptr ? std::optional<std::string>(was) : std::nullopt;
      const auto it = values.find(name);
      if (it != values.end() && it->second) {
        ::setenv(name, it->second->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  Values saved_;
};

// The installed data folder beside the test program, as the game works it out for itself.
std::string BesideTheProgram() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "share" / "rimblaze").lexically_normal().string();
}

struct FolderCase {
  const char* what;
  Values env;
  std::vector<std::string> afterOwn;  // the folders after $RIMBLAZE_DATA and the one beside the program
  std::optional<std::string> own;     // $RIMBLAZE_DATA's place at the front, when it counts
};

}  // namespace

TEST(GameFiles, PictureFoldersInTheirOrder) {
  const FolderCase cases[] = {
      {"all set",
       {{"RIMBLAZE_DATA", "/data"}, {"XDG_DATA_HOME", "/xdg"}, {"XDG_DATA_DIRS", "/a:/b/"}, {"HOME", "/h"}},
       {"/xdg/rimblaze", "/a/rimblaze", "/b/rimblaze"},
       "/data"},
      {"nothing set but the home",
       {{"HOME", "/h"}},
       {"/h/.local/share/rimblaze", "/usr/local/share/rimblaze", "/usr/share/rimblaze"},
       std::nullopt},
      {"empty variables count as unset",
       {{"RIMBLAZE_DATA", ""}, {"XDG_DATA_HOME", ""}, {"XDG_DATA_DIRS", ""}, {"HOME", "/h"}},
       {"/h/.local/share/rimblaze", "/usr/local/share/rimblaze", "/usr/share/rimblaze"},
       std::nullopt},
      {"relative XDG folders are skipped",
       {{"XDG_DATA_HOME", "rel"}, {"XDG_DATA_DIRS", "rel:/abs::also/rel"}, {"HOME", "/h"}},
       {"/h/.local/share/rimblaze", "/abs/rimblaze"},
       std::nullopt},
      {"a relative RIMBLAZE_DATA is the player's own choice",
       {{"RIMBLAZE_DATA", "pics"}, {"HOME", "/h"}},
       {"/h/.local/share/rimblaze", "/usr/local/share/rimblaze", "/usr/share/rimblaze"},
       "pics"},
  };
  for (const FolderCase& c : cases) {
    Environment env(c.env);
    std::vector<std::string> expected;
    if (c.own) expected.push_back(*c.own);
    expected.push_back(BesideTheProgram());
    expected.insert(expected.end(), c.afterOwn.begin(), c.afterOwn.end());
    EXPECT_EQ(PictureFolders(), expected) << c.what;
  }
}

TEST(GameFiles, TheWorkingFolderComesFirstThenTheFirstFolderThatHasIt) {
  const fs::path dir = fs::absolute(ArtifactPath("game_files"));
  fs::remove_all(dir);
  for (const char* sub : {"run", "a", "b"}) fs::create_directories(dir / sub);
  fs::create_directories(dir / "b" / "rimblaze");
  std::ofstream(dir / "b" / "rimblaze" / "court.scn") << "B";
  fs::create_directories(dir / "a" / "rimblaze");
  std::ofstream(dir / "a" / "rimblaze" / "dunk.scn") << "A";
  const fs::path before = fs::current_path();
  fs::current_path(dir / "run");
  {
    Environment env(Values{{"XDG_DATA_DIRS", (dir / "a").string() + ":" + (dir / "b").string()}, {"HOME", "/nowhere"}});
    EXPECT_EQ(PicturePath("court.scn"), (dir / "b" / "rimblaze" / "court.scn").string());
    EXPECT_EQ(PicturePath("dunk.scn"), (dir / "a" / "rimblaze" / "dunk.scn").string());
    EXPECT_EQ(PicturePath("missing.scn"), "missing.scn") << "found nowhere: named as asked";
    EXPECT_EQ(PicturePath("sub/court.scn"), "sub/court.scn") << "a path of its own is not looked for";
    std::ofstream("court.scn") << "HERE";
    EXPECT_EQ(PicturePath("court.scn"), "court.scn") << "the working folder first";
    const GameFilesInUse inUse = FindGameFilesInUse();
    EXPECT_EQ(inUse.nameFile, "/nowhere/.local/share/rimblaze/player");
    EXPECT_EQ(inUse.pictures, (std::vector<std::string>{"court.scn", (dir / "a" / "rimblaze" / "dunk.scn").string()}));
  }
  fs::current_path(before);
}

TEST(GameFiles, TheNameFileIsTheWorkingFoldersWhenThereIsOne) {
  const fs::path dir = fs::absolute(ArtifactPath("game_files_name"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  {
    Environment env(Values{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}});
    EXPECT_EQ(NameFilePath(), "/xdg/rimblaze/player");
  }
  {
    Environment env(Values{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}});
    EXPECT_EQ(NameFilePath(), "/h/.local/share/rimblaze/player");
  }
  {
    // Without HOME the password database names the home.
    Environment env(Values{});
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(NameFilePath(), std::string(entry->pw_dir) + "/.local/share/rimblaze/player");
  }
  {
    // A relative home is no home: the password database names it.
    Environment env(Values{{"XDG_DATA_HOME", "reldata"}, {"HOME", "relhome"}});
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(NameFilePath(), std::string(entry->pw_dir) + "/.local/share/rimblaze/player");
  }
  // A player here is the name file only where the game is played from its own folder (both pictures here).
  std::ofstream("player") << "#!/bin/sh\n";
  {
    Environment env(Values{{"HOME", "/h"}});
    EXPECT_EQ(NameFilePath(), "/h/.local/share/rimblaze/player") << "no pictures here: someone else's player";
    std::ofstream("court.scn") << "C";
    EXPECT_EQ(NameFilePath(), "/h/.local/share/rimblaze/player") << "one picture is not the game's folder";
    std::ofstream("dunk.scn") << "D";
    EXPECT_EQ(NameFilePath(), "player") << "the game's own folder";
    fs::remove("player");
    fs::create_directory("player");
    EXPECT_EQ(NameFilePath(), "/h/.local/share/rimblaze/player") << "a folder called player is no name file";
    fs::remove("player");
    // A link named player that leads nowhere yet still is the working folder's name file.
    fs::create_symlink("elsewhere", dir / "player");
    EXPECT_EQ(NameFilePath(), "player");
  }
  fs::current_path(before);
}

// The second player's name is kept beside the first's, wherever that is found, and counts among the
// files an output may not overwrite.
TEST(GameFiles, TheSecondNameFileLiesBesideTheFirst) {
  const fs::path dir = fs::absolute(ArtifactPath("game_files_second_name"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  {
    Environment env(Values{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}});
    EXPECT_EQ(SecondNameFilePath(), "/xdg/rimblaze/player2");
    EXPECT_EQ(FindGameFilesInUse().secondNameFile, "/xdg/rimblaze/player2");
  }
  {
    Environment env(Values{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}});
    EXPECT_EQ(SecondNameFilePath(), "/h/.local/share/rimblaze/player2");
  }
  {
    // A player in the game's own folder keeps the second name there too, before there is any.
    std::ofstream("player") << "AL";
    std::ofstream("court.scn") << "C";
    std::ofstream("dunk.scn") << "D";
    Environment env(Values{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}});
    EXPECT_EQ(SecondNameFilePath(), "player2");
    // A folder called player2 there is no name file: the data folder's is used.
    fs::create_directory("player2");
    EXPECT_EQ(SecondNameFilePath(), "/xdg/rimblaze/player2");
  }
  fs::current_path(before);
}
