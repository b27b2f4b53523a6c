// The game's files: a rewrite that replaces the file whole, keeps links and permissions, never
// writes through a planted link and stops with the old file intact; reads that tell absence from failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "machine/files.h"
#include "support/no_room_to_write.h"
#include "support/test_machine_support.h"

namespace fs = std::filesystem;

namespace {
// The names in folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST(Files, RewriteReplacesTheFileAndLeavesNothingBeside) {
  const fs::path dir = Scratch("rewrite");
  const std::string name = (dir / "player").string();
  RewriteTextFile(name, "JORDAN");
  EXPECT_EQ(Slurp(name), "JORDAN");
  RewriteTextFile(name, "AL");
  EXPECT_EQ(ReadTextFileIfPresent(name), std::optional<std::string>("AL"));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"player"});
}

TEST(Files, RewriteKeepsLinksAndPermissions) {
  const fs::path dir = Scratch("rewrite_keeps");
  fs::create_directories(dir / "elsewhere");
  RewriteTextFile((dir / "elsewhere" / "name").string(), "OLD");
  fs::create_symlink("elsewhere/name", dir / "player");
  ::chmod((dir / "elsewhere" / "name").c_str(), 0600);
  RewriteTextFile((dir / "player").string(), "NEW");
  EXPECT_TRUE(fs::is_symlink(dir / "player")) << "the link stays";
  EXPECT_EQ(Slurp(dir / "elsewhere" / "name"), "NEW") << "the file it leads to gets the text";
  struct stat st {};
  ASSERT_EQ(::stat((dir / "elsewhere" / "name").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Names(dir / "elsewhere"), std::vector<std::string>{"name"});
  // A link that leads nowhere yet: the file is made where it points.
  fs::create_symlink("elsewhere/later", dir / "dangling");
  RewriteTextFile((dir / "dangling").string(), "LATER");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(Slurp(dir / "elsewhere" / "later"), "LATER");
}

TEST(Files, ANewFileIsNeverMadeThroughAPlantedLink) {
  const fs::path dir = Scratch("rewrite_planted");
  // A link planted where the temporary file used to be made is never followed.
  RewriteTextFile((dir / "victim").string(), "VICTIM");
  fs::create_symlink("victim", dir / "player.new");
  RewriteTextFile((dir / "player").string(), "NAME");
  EXPECT_EQ(Slurp(dir / "victim"), "VICTIM");
  EXPECT_EQ(Slurp(dir / "player"), "NAME");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"player", "player.new", "victim"}));
}

TEST(Files, FailedRewriteStopsWithTheOldFileIntact) {
  const fs::path dir = Scratch("rewrite_fail");
  const std::string name = (dir / "player").string();
  RewriteTextFile(name, "OLD");
  int code = 0;
  {
    NoRoomToWrite full;  // the new file's write fails, as on a full disk
    ASSERT_TRUE(full.ok());
    code = HaltCode([&] { RewriteTextFile(name, "NEW"); });  // its report goes to stderr as it is
  }
  EXPECT_EQ(code, ErrWriteFault);
  EXPECT_EQ(Slurp(name), "OLD");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"player"}) << "the half-written file is gone";
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([&] { RewriteTextFile((dir / "no" / "player").string(), "X"); }), ErrPathNotFound);
  testing::internal::GetCapturedStderr();
}

TEST(Files, ReadTextFileIfPresentTellsAbsenceFromFailure) {
  const fs::path dir = Scratch("read_text");
  EXPECT_EQ(ReadTextFileIfPresent((dir / "missing").string()), std::nullopt);
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([&] { ReadTextFileIfPresent(dir.string()); }), ErrAccessDenied) << "a folder is no text file";
  testing::internal::GetCapturedStderr();
}

TEST(Files, BinaryFileReadsBlocksAndStopsOnFaults) {
  const fs::path dir = Scratch("binary");
  const std::string name = (dir / "court.scn").string();
  {
    std::ofstream out(name, std::ios::binary);
    out << "abcdef";
  }
  BinaryFile file(name);
  char block[4] = {};
  EXPECT_EQ(file.Read(block, 4), 4u);
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.Read(block, 4), 2u);
  EXPECT_TRUE(file.Eof());
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([&] { file.ReadExactly(block, 1); }), ErrReadFault);
  EXPECT_EQ(HaltCode([&] { BinaryFile missing((dir / "dunk.scn").string()); }), ErrFileNotFound);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Runtime error 2: cannot open " + (dir / "dunk.scn").string() + ": file not found"),
            std::string::npos)
      << err;
}
