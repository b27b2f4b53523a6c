// The picture the window shows, painted in memory: the visible page through the palette, scaled to
// the window (whole multiples with nearest pixels, any other size sharp-bilinear: whole-number
// nearest first, then smooth to the final size), placed in the middle on black. Only what changed
// since the last paint is converted and scaled, and the painter says which rectangles those were,
// so the window uploads and shows only them. No SDL here: the tests run it as it is.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// How the picture is sized in the window.
struct FrameShape {
  bool aspect = true;  // the 640x350 (and 640x200) modes at 4:3, as their monitors showed them
  bool fill = false;   // as large as the window allows keeping the shape; else whole multiples
};

// Where a page of srcH rows is placed in a window of outW x outH: whole multiples of the shown size
// (640 x 480 with the aspect on, 640 x srcH off) that fit, or, with fill or when not even one fits,
// the largest rectangle of the shape that fits.
PixelRect PlacePicture(int outW, int outH, int srcH, const FrameShape& shape);
// The shape the window shows the picture in: fullscreen, or where asked, the picture fills the largest
// rectangle of its shape (sharp at the largest whole multiple, smoothed to the rest); whole multiples
// only, everywhere, when the player asks for sharp pixels.
FrameShape ShapeFor(bool aspect, bool fillAsked, bool fullscreen, bool sharp);
// The window size for a whole multiple scale of the shown size of a page of srcH rows.
void WindowSizeFor(int scale, int srcH, bool aspect, int& w, int& h);

class FramePainter {
 public:
  // The output's size and the picture's shape; the next Paint repaints everything.
  void SetOutput(int outW, int outH, const FrameShape& shape);
  // Brings the picture up to date with page (640 x srcH pixel values) shown through colours.
  // Appends the output rectangles that changed to changed; false when nothing changed.
  bool Paint(const std::uint8_t* page, int srcH, const std::array<std::uint32_t, 16>& colours,
             std::vector<PixelRect>& changed);
  // Forgets what was painted: the next Paint repaints and reports the whole output.
  void Invalidate() { valid_ = false; }
  const std::uint32_t* Pixels() const { return out_.data(); }
  int Width() const { return outW_; }
  int Height() const { return outH_; }
  PixelRect Picture() const { return picture_; }

 private:
  // One output column's (or row's) source: pixels s0 and s1 blended with weight w of 256 toward s1.
  struct Tap {
    std::uint16_t s0, s1, w;
  };
  static std::vector<Tap> Taps(int srcLen, int dstLen);
  void PaintRows(int sy0, int sy1, int sx0, int sx1, std::vector<PixelRect>& changed);

  int outW_ = 0, outH_ = 0;
  FrameShape shape_;
  PixelRect picture_;
  int srcH_ = 0;
  bool valid_ = false;
  std::array<std::uint32_t, 16> colours_{};
  std::vector<std::uint8_t> shown_;  // the page as last painted
  std::vector<std::uint32_t> argb_;  // the page through the colours, 640 x srcH
  std::vector<std::uint32_t> out_;   // the output, outW x outH
  std::vector<Tap> xTaps_, yTaps_;
};
