// The screen-picture reader on small files made here: what it paints, and how each bad file stops
// the program with its code and a one-line message naming the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/screen_picture.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/runtime.h"
#include "state/match_state.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Word(Bytes& out, unsigned w) {
  out.push_back(static_cast<std::uint8_t>(w & 0xFF));
  out.push_back(static_cast<std::uint8_t>(w >> 8));
}

// An image of width x height pixels of one colour, in the layout GetImage stores.
Bytes Image(int width, int height, int colour) {
  Bytes img;
  Word(img, static_cast<unsigned>(width - 1));
  Word(img, static_cast<unsigned>(height - 1));
  img.insert(img.end(), static_cast<std::size_t>(width * height), static_cast<std::uint8_t>(colour));
  return img;
}

// A record: the byte count, then the image.
void Record(Bytes& out, const Bytes& img) {
  Word(out, static_cast<unsigned>(img.size()));
  out.insert(out.end(), img.begin(), img.end());
}

Bytes Header() { return {0x7F, 0x02, 0xDF, 0x01}; }

std::string WriteFixture(const std::string& name, const Bytes& bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("rimblaze_pic_" + name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

class PictureReader : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    Paint();
  }
  // A background no record uses.
  static void Paint() {
    SetFillStyle(1, 9);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
  void TearDown() override { StopHeadless(); }

  // Loads the file; returns the halt code (-1 when it returned normally) and the stderr text.
  int Load(const std::string& path, std::string& err) {
    testing::internal::CaptureStderr();
    int code = -1;
    try {
      LoadScreenPicture(path);
    } catch (const ProgramHalt& h) {
      code = h.code;
    }
    err = testing::internal::GetCapturedStderr();
    return code;
  }
};

}  // namespace

TEST_F(PictureReader, RecordsLandSixtyFourLinesApartAndGoodFilesReturn) {
  struct Case {
    const char* name;
    int records;
    bool trailingByte;
  };
  for (const Case& k : {Case{"header_only", 0, false}, Case{"three", 3, false}, Case{"three_plus_byte", 3, true},
                        Case{"eight", 8, false}}) {
    Paint();
    Bytes file = Header();
    // Record k is k + 2 lines high, so a shorter strip leaves the background below it.
    for (int r = 0; r < k.records; ++r) Record(file, Image(40 + r, r + 2, r + 1));
    if (k.trailingByte) file.push_back(0x33);
    std::string err;
    EXPECT_EQ(Load(WriteFixture(k.name, file), err), -1) << k.name;
    EXPECT_EQ(err, "") << k.name;
    for (int r = 0; r < 8; ++r) {
      const auto y = I16(64 * r);
      const int want = r < k.records ? r + 1 : 9;
      EXPECT_EQ(GetPixel(0, y), want) << k.name << " record " << r;
      EXPECT_EQ(GetPixel(I16(39 + r), I16(y + r + 1)), want) << k.name << " record " << r;
      EXPECT_EQ(GetPixel(I16(40 + r), y), 9) << k.name << " right of record " << r;
      EXPECT_EQ(GetPixel(0, I16(y + r + 2)), 9) << k.name << " below record " << r;
    }
  }
}

TEST_F(PictureReader, BadFilesStopWithTheirCodeAndKeepWhatWasPainted) {
  struct Case {
    const char* name;
    Bytes bytes;
    int code;
    int paintedBefore;  // records painted before the stop
  };
  Bytes good = Header();
  Record(good, Image(16, 4, 3));
  Bytes truncated = good;
  Word(truncated, 4 + 16 * 4);
  truncated.insert(truncated.end(), 10, 5);
  Bytes zero = good;
  Word(zero, 0);
  Bytes tooLong = good;  // the count says one byte more than the image holds
  {
    const Bytes img = Image(16, 4, 6);
    Word(tooLong, static_cast<unsigned>(img.size() + 1));
    tooLong.insert(tooLong.end(), img.begin(), img.end());
    tooLong.push_back(6);
  }
  Bytes tooShort = good;  // the image's header claims more rows than the count carries
  {
    Bytes img = Image(16, 4, 6);
    img[2] = 9;
    Record(tooShort, img);
  }
  Bytes tiny = {0x01, 0x00};
  Bytes threeBytes = {0x01, 0x00, 0x02};
  Bytes headerOfImageOnly = good;  // N 2: only the image's width word
  Word(headerOfImageOnly, 2);
  headerOfImageOnly.push_back(0);
  headerOfImageOnly.push_back(0);
  const Case cases[] = {
      {"truncated", truncated, ErrReadFault, 1},
      {"zero", zero, ErrInvalidFile, 1},
      {"too_long", tooLong, ErrInvalidFile, 1},
      {"too_short", tooShort, ErrInvalidFile, 1},
      {"tiny", tiny, ErrReadFault, 0},
      {"three_bytes", threeBytes, ErrReadFault, 0},
      {"image_word_only", headerOfImageOnly, ErrInvalidFile, 1},
  };
  for (const Case& k : cases) {
    Paint();
    const std::string path = WriteFixture(k.name, k.bytes);
    std::string err;
    EXPECT_EQ(Load(path, err), k.code) << k.name;
    EXPECT_EQ(err.rfind("Runtime error " + std::to_string(k.code) + ": ", 0), 0u) << k.name << ": " << err;
    EXPECT_NE(err.find(path), std::string::npos) << k.name << ": " << err;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(GetPixel(0, 0), k.paintedBefore > 0 ? 3 : 9) << k.name;
    EXPECT_EQ(GetPixel(0, 64), 9) << k.name << ": nothing of the bad record is painted";
  }
}

TEST_F(PictureReader, MissingFileStopsWithFileNotFound) {
  const std::string path = (std::filesystem::temp_directory_path() / "rimblaze_no_such_picture.scn").string();
  std::filesystem::remove(path);
  std::string err;
  EXPECT_EQ(Load(path, err), ErrFileNotFound);
  EXPECT_EQ(err.rfind("Runtime error 2: ", 0), 0u) << err;
  EXPECT_NE(err.find(path), std::string::npos) << err;
  EXPECT_EQ(GetPixel(0, 0), 9);
}
