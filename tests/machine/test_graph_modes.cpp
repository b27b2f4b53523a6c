// Adapter detection, entering and leaving graphics mode through the host, the settings a mode
// puts back, the two pages, and the visible page as colours and as a PNG file.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "host/png_capture.h"
#include "machine/graph.h"
#include "machine/host.h"
#include "support/test_support.h"

namespace {

// A host that only records the display calls.
class DisplayHost : public Host {
 public:
  // The pointers lead to the test's own variables, because SetHost takes the host over and the
  // test keeps no handle to ask it. They must stay valid for as long as this host may be called.
  DisplayHost(bool opens, int* openedHeight, int* closes)
      : opens_(opens), openedHeight_(openedHeight), closes_(closes) {}
  bool OpenDisplay(int height) override {
    *openedHeight_ = height;
    return opens_;
  }
  void CloseDisplay() override { ++*closes_; }
  void Advance(std::uint32_t, std::uint32_t) override {}
  void TakeEvents(std::uint32_t, std::vector<HostEvent>&) override {}
  void SetSpeaker(std::uint32_t, double) override {}
  bool QuitRequested() override { return false; }
  void Finish(std::uint32_t) override {}

 private:
  bool opens_;
  int* openedHeight_;
  int* closes_;
};

class GraphModes : public ::testing::Test {
 protected:
  // The graphics state and the host outlive a test. The graph is closed while the test's host is
  // still set, and only then is the host removed. Going back to VGA matters because some tests
  // draw at once without choosing a mode.
  void TearDown() override {
    CloseGraph();
    SetHost(nullptr);
    SetDetectedAdapter(DriverVga);
    SetGraphMode(ModeVgaHi);
  }
};

TEST_F(GraphModes, DetectionReportsTheAdapterAndItsBestMode) {
  struct Case {
    std::int16_t set, driver, mode;
  };
  const Case cases[] = {
      {DriverVga, DriverVga, ModeVgaHi}, {DriverEga, DriverEga, ModeEgaHi}, {GrNotDetected, GrNotDetected, 0}};
  for (const Case& c : cases) {
    SetDetectedAdapter(c.set);
    // 77 is a filler: the GrNotDetected row expects mode 0, so starting from 0 would hide an
    // argument that DetectGraph left unwritten.
    std::int16_t driver = 77, mode = 77;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
  }
}

TEST_F(GraphModes, InitGraphOpensTheHostsDisplayAtTheModesHeight) {
  struct Case {
    std::int16_t driver, mode;
    bool opens;
    int height;
    std::int16_t result;
  };
  const Case cases[] = {{DriverVga, ModeVgaHi, true, 480, 0},
                        {DriverEga, ModeEgaHi, true, 350, 0},
                        {DriverVga, ModeVgaHi, false, 480, GrInitFailed}};
  for (const Case& c : cases) {
    // Declared per case, so the count starts at 0. The host writes through their addresses, and
    // the closes below come before they go out of scope.
    int height = 0, closes = 0;
    SetHost(std::make_unique<DisplayHost>(c.opens, &height, &closes));
    std::int16_t driver = c.driver, mode = c.mode;
    InitGraph(driver, mode, "");
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(GraphResult(), c.result);
    EXPECT_EQ(InGraphicsMode(), c.opens);
    if (c.opens) {
      EXPECT_EQ(GetMaxY(), c.height - 1);
    }
    CloseGraph();
    CloseGraph();  // harmless a second time
    // Two CloseGraph calls give one CloseDisplay, and a display that refused to open gets none.
    EXPECT_EQ(closes, c.opens ? 1 : 0);
    EXPECT_FALSE(InGraphicsMode());
  }
}

TEST_F(GraphModes, WithoutAHostTheDisplayLivesInMemory) {
  SetHost(nullptr);
  std::int16_t driver = DriverVga, mode = ModeVgaHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), 0);
  EXPECT_TRUE(InGraphicsMode());
  PutPixel(3, 4, 9);
  EXPECT_EQ(GetPixel(3, 4), 9);
  ViewPortType view{};
  GetViewSettings(view);
  EXPECT_EQ(view.x2 - view.x1, 639);
  EXPECT_EQ(view.y2, 479);
}

TEST_F(GraphModes, EnteringAModeClearsBothPagesAndRestoresEverySetting) {
  // The steps up to SetGraphMode move the pages and settings away from their starting values;
  // otherwise the checks after it would pass without any reset.
  SetActivePage(1);
  PutPixel(1, 1, 5);
  SetActivePage(0);
  PutPixel(1, 1, 5);
  SetColor(3);
  SetFillStyle(1, 4);
  SetLineStyle(0, 0, 3);
  SetBkColor(1);
  SetTextStyle(3, 0, 7);
  SetTextJustify(1, 1);
  SetVisualPage(1);
  SetActivePage(1);
  SetGraphMode(ModeVgaHi);
  EXPECT_EQ(VisualPage(), 0);
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(BkColor(), 0);
  // Index ScreenWidth + 1 is pixel (1, 1). The pages are read directly because GetPixel sees just
  // the active one.
  EXPECT_EQ(PagePixels(0)[ScreenWidth + 1], 0);
  EXPECT_EQ(PagePixels(1)[ScreenWidth + 1], 0);
  Line(10, 10, 20, 10);
  EXPECT_EQ(GetPixel(15, 10), 15);  // colour 15
  EXPECT_EQ(GetPixel(15, 11), 0);   // thickness 1
  Bar(30, 30, 31, 31);
  EXPECT_EQ(GetPixel(30, 30), 15);  // solid fill in 15
  EXPECT_EQ(TextHeight("M"), 8);    // font 0 at size 1
  OutTextXY(100, 100, "M");         // left/top: the glyph lies right of and below (100, 100)
  // Ink is sorted by whether it falls in the 8 by 8 cell from (100, 100) to (107, 107). Had the
  // SetTextJustify(1, 1) above survived, some would land left of or above that cell.
  bool inkBelowRight = false, inkElsewhere = false;
  for (int y = 90; y < 120; ++y)
    for (int x = 90; x < 120; ++x)
      if (GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) != 0)
        (x >= 100 && y >= 100 && x < 108 && y < 108 ? inkBelowRight : inkElsewhere) = true;
  EXPECT_TRUE(inkBelowRight);
  EXPECT_FALSE(inkElsewhere);
}

TEST_F(GraphModes, PagesAreDrawnAndShownIndependently) {
  SetActivePage(1);
  PutPixel(7, 7, 12);
  EXPECT_EQ(GetPixel(7, 7), 12);
  SetActivePage(0);
  EXPECT_EQ(GetPixel(7, 7), 0);
  SetVisualPage(1);
  std::vector<std::uint32_t> argb(ScreenWidth * 480);
  VisiblePageToArgb(argb.data());
  // Page 0 is active and holds 0 at this spot, so colour 12 can only have come from page 1. The
  // top byte is full alpha.
  EXPECT_EQ(argb[7 * ScreenWidth + 7], 0xFF000000u | PaletteRgb(12));
  SetVisualPage(5);  // no such page: ignored
  EXPECT_EQ(VisualPage(), 1);
}

TEST_F(GraphModes, VisiblePageShowsPixelValueZeroInTheBackgroundColour) {
  PutPixel(0, 0, 14);
  SetBkColor(1);
  std::vector<std::uint32_t> argb(ScreenWidth * 480);
  VisiblePageToArgb(argb.data());
  EXPECT_EQ(argb[0], 0xFFFFFF55u);
  // Pixel (1, 0) was not drawn and holds 0, so it takes background colour 1. The palette's own
  // entry 0 stays black, as the next check shows.
  EXPECT_EQ(argb[1], 0xFF0000AAu);
  EXPECT_EQ(PaletteRgb(0), 0x000000u);
  EXPECT_EQ(PaletteRgb(6), 0xAA5500u);
  EXPECT_EQ(PaletteRgb(15), 0xFFFFFFu);
  // The colours every host shows: the same, asked of the machine.
  const std::array<std::uint32_t, 16> shown = ShownColours();
  EXPECT_EQ(shown[0], 0xFF0000AAu);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], 0xFF000000u | PaletteRgb(i)) << i;
}

TEST_F(GraphModes, PngHoldsTheVisiblePageAtTheModesHeight) {
  SetGraphMode(ModeEgaHi);
  SetBkColor(1);
  PutPixel(639, 349, 10);
  const std::string path = ArtifactPath("graph_modes_ega.png");
  ASSERT_TRUE(WriteVisiblePng(path));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 350u);
  // The format has to be chosen before PNG_IMAGE_SIZE, which works out the buffer from it: 640 *
  // 350 * 3 = 672000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // 349 * 640 + 639 = 223999, times 3 is 671997: the first of the buffer's last three bytes.
  const std::size_t last = (349 * 640 + 639) * 3;
  EXPECT_EQ(rgb[last + 0], 0x55);
  EXPECT_EQ(rgb[last + 1], 0xFF);
  EXPECT_EQ(rgb[last + 2], 0x55);
  EXPECT_EQ(rgb[0], 0x00);
  EXPECT_EQ(rgb[2], 0xAA);  // background blue
  EXPECT_FALSE(WriteVisiblePng("/nonexistent-folder/x.png"));
}

}  // namespace
