// The line a port key shows over the picture ("Sound off"): laid over a copy of the page at its top
// in the game's colours and letters, the page itself untouched, and gone after about a second of the
// host's clock.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/overlay.h"
#include "host/png_capture.h"
#include "machine/graph.h"
#include "support/test_support.h"

TEST(PortNotice, IsShownForAboutASecondAndANewLineTakesItsPlace) {
  PortNotice notice;
  EXPECT_EQ(notice.Shown(0), "");
  notice.Say("Sound off", 5000);
  EXPECT_EQ(notice.Shown(5000), "Sound off");
  EXPECT_EQ(notice.Shown(5000 + 999), "Sound off");
  EXPECT_EQ(notice.Shown(5000 + PortNotice::ShownMs), "");
  EXPECT_GE(PortNotice::ShownMs, 800);
  EXPECT_LE(PortNotice::ShownMs, 1500);
  notice.Say("Sound on", 5500);
  notice.Say("Volume 60", 5600);
  EXPECT_EQ(notice.Shown(5600 + PortNotice::ShownMs - 1), "Volume 60");  // the later line, its own second
}

TEST(PortNotice, IsLaidAtTheTopOfACopyInTheGamesColours) {
  for (int height : {480, 350}) {
    std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * static_cast<std::size_t>(height), 2);
    std::vector<std::uint8_t> out;
    ComposeOverlay(page.data(), height, Overlay::None, {}, out);
    LayNotice(out, height, "Volume 60");
    int top = height, bottom = -1, left = ScreenWidth, right = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < ScreenWidth; ++x) {
        const std::uint8_t px = out[static_cast<std::size_t>(y * ScreenWidth + x)];
        ASSERT_LT(px, 16);
        if (px == 2) continue;
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
    // A short line: a box near the top, in the middle, far smaller than the picture.
    EXPECT_LT(top, 20) << height;
    EXPECT_LT(bottom, 60) << height;
    EXPECT_NEAR((left + right) / 2, ScreenWidth / 2, 2) << height;
    EXPECT_GT(right - left, 9 * 16) << height;  // nine letters at twice their size
    EXPECT_LT(right - left, ScreenWidth / 2) << height;
    for (std::uint8_t px : page) ASSERT_EQ(px, 2);  // the page itself is untouched
    std::vector<std::uint8_t> again = out;
    LayNotice(again, height, "");  // no line: nothing laid
    EXPECT_EQ(again, out);
    if (height == 480) {
      std::vector<std::uint32_t> argb(out.size());
      for (std::size_t i = 0; i < out.size(); ++i) argb[i] = 0xFF000000u | PaletteRgb(out[i]);
      const std::string dir = FreshArtifactFolder("port_notice", "volume");
      EXPECT_TRUE(WriteArgbPng(dir + "/volume_60.png", ScreenWidth, height, argb.data()));
    }
  }
}
