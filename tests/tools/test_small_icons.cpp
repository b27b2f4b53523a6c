// The small icons the build draws (16, 32 and 48 pixels): drawn for their size, every pixel whole (fully
// there or fully clear, never blended as a scaled-down icon's are) and one of the game's sixteen
// colours, the figure filling the square.
#include <gtest/gtest.h>
#include <png.h>

#include <set>
#include <string>
#include <vector>

#include "machine/graph.h"

namespace {
// The icon of that size as the build wrote it: RGBA bytes.
std::vector<png_byte> ReadIcon(int size) {
  const std::string path =
      std::string(RIMBLAZE_BUILD_DIR) + "/icons/" + std::to_string(size) + "x" + std::to_string(size) + "/rimblaze.png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  EXPECT_EQ(image.width, static_cast<unsigned>(size));
  EXPECT_EQ(image.height, static_cast<unsigned>(size));
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  return rgba;
}
}  // namespace

TEST(SmallIcons, AreWholePixelsOfTheGamesColours) {
  std::set<std::uint32_t> palette;
  for (int i = 0; i < 16; ++i) palette.insert(PaletteRgb(i));
  for (const int size : {16, 32, 48}) {
    const std::vector<png_byte> rgba = ReadIcon(size);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size * size * 4)) << size;
    int opaque = 0, top = size, bottom = -1, left = size, right = -1;
    std::set<std::uint32_t> used;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const png_byte* p = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
        ASSERT_TRUE(p[3] == 0 || p[3] == 255) << size << ": a blended pixel at " << x << "," << y;
        if (p[3] == 0) continue;
        const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        EXPECT_TRUE(palette.count(rgb) == 1) << size << ": a colour of its own at " << x << "," << y;
        used.insert(rgb);
        ++opaque;
        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
      }
    }
    // The figure and the ball fill the square: no blur, no tiny figure in a corner.
    EXPECT_LE(top, size / 10) << size;
    EXPECT_GE(bottom, size - 1 - size / 10) << size;
    EXPECT_LE(left, size / 10) << size;
    EXPECT_GE(right, size - 1 - size / 10) << size;
    EXPECT_GT(opaque, size * size / 3) << size;
    // The shirt, the shorts, the skin and the ball are all there, each its own colour.
    for (const int colour : {0, 4, 5, 6, 12, 15})
      EXPECT_TRUE(used.count(PaletteRgb(colour)) == 1) << size << ": " << colour;
  }
}
