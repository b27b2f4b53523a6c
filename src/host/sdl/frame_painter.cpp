// The window's picture in memory, repainted only where the page changed.
#include "host/sdl/frame_painter.h"

#include <algorithm>
#include <cstring>

#include "machine/graph.h"

namespace {
// Alpha is full: Blend masks the alpha of both inputs away while mixing and ORs this back in, so a
// mixed pixel ends opaque.
constexpr std::uint32_t Black = 0xFF000000u;
// Rows of the page that changed this close together are painted as one band: fewer, larger
// rectangles cost the window less than many thin ones.
constexpr int BandGap = 8;

int ShownHeight(int srcH, bool aspect) { return aspect ? PageRows : srcH; }

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  if (w == 0 || a == b) return a;
  const std::uint32_t v = 256 - w;
  // Red and blue share one multiplication: as v + w is 256, each channel's sum is at most 255 *
  // 256, which fits the 16 bits it has before the next channel. A blue of 0 and one of 255 with w
  // 64 give 255 * 64 >> 8 = 63.
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return Black | rb | g;
}
}  // namespace

PixelRect PlacePicture(int outW, int outH, int srcH, const FrameShape& shape) {
  const int shownH = ShownHeight(srcH, shape.aspect);
  PixelRect r;
  // At 1920 x 1080 with the aspect on this is min(3, 2) = 2: a picture of 1280 x 960 at (320, 60).
  // It is 0 when not even one multiple fits, which leads to the other branch even without fill.
  const int whole = std::min(outW / ScreenWidth, outH / shownH);
  if (!shape.fill && whole >= 1) {
    r.w = ScreenWidth * whole;
    r.h = shownH * whole;
  } else {
    // The side that limits is filled whole; the other follows the shape.
    if (static_cast<std::int64_t>(outW) * shownH <= static_cast<std::int64_t>(outH) * ScreenWidth) {
      r.w = outW;
      r.h = static_cast<int>(static_cast<std::int64_t>(outW) * shownH / ScreenWidth);
    } else {
      r.h = outH;
      // Filling 1920 x 1080 at 640 x 480, the height limits: the width is 1080 * 640 / 480 = 1440,
      // and x becomes 240. The products are taken in 64 bits so that large sizes don't overflow.
      r.w = static_cast<int>(static_cast<std::int64_t>(outH) * ScreenWidth / shownH);
    }
  }
  // The division above can round a tiny side to 0: an output of 1 x 1 gives a height of 480 / 640
  // = 0.
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

FrameShape ShapeFor(bool aspect, bool fillAsked, bool fullscreen, bool sharp) {
  // Sharp wins over both other wishes, though PlacePicture still shrinks the picture when no whole
  // multiple fits.
  return FrameShape{aspect, !sharp && (fillAsked || fullscreen)};
}

void WindowSizeFor(int scale, int srcH, bool aspect, int& w, int& h) {
  w = ScreenWidth * scale;
  h = ShownHeight(srcH, aspect) * scale;
}

std::vector<FramePainter::Tap> FramePainter::Taps(int srcLen, int dstLen) {
  // Sampled at each output pixel's centre in the picture scaled up by the largest whole number
  // that does not pass the output: neighbouring source pixels blend only across their edge.
  const std::int64_t k = std::max(1, dstLen / srcLen);
  // For 640 pixels shown on 1440, k is 2 and big 1280. Output 1 falls between two copies of source
  // 0, so its weight is 0; output 2 has num 4960 over den 2880, so j is 1, between sources 0 and
  // 1, with weight 185.
  const std::int64_t big = k * srcLen;
  std::vector<Tap> taps(static_cast<std::size_t>(dstLen));
  for (int o = 0; o < dstLen; ++o) {
    // p = (o + 0.5) * big / dstLen - 0.5, in units of 1 / (2 * dstLen).
    std::int64_t num = (2 * o + 1) * big - dstLen;
    const std::int64_t den = 2 * static_cast<std::int64_t>(dstLen);
    // The first centres can fall before the first pixel's centre and the last ones beyond the
    // last's; clamped, they read the edge pixel alone.
    num = std::clamp<std::int64_t>(num, 0, (big - 1) * den);
    const std::int64_t j = num / den;
    const std::int64_t frac = num % den;
    const auto s0 = static_cast<std::uint16_t>(j / k);
    const auto s1 = static_cast<std::uint16_t>(std::min(j + 1, big - 1) / k);
    auto w = static_cast<std::uint16_t>(s0 == s1 ? 0 : (frac * 256 + den / 2) / den);
    if (w >= 256) w = 255;
    // With weight 0 the second source is not read, so s1 is set to s0; otherwise PaintRows would
    // repaint this output for a source pixel that doesn't affect it.
    taps[static_cast<std::size_t>(o)] = Tap{s0, w == 0 ? s0 : s1, w};
  }
  return taps;
}

void FramePainter::SetOutput(int outW, int outH, const FrameShape& shape) {
  if (outW == outW_ && outH == outH_ && shape.aspect == shape_.aspect && shape.fill == shape_.fill) return;
  outW_ = std::max(outW, 1);
  outH_ = std::max(outH, 1);
  shape_ = shape;
  // The placement, the taps and the size of out_ still belong to the old output until Paint sees
  // this and rebuilds them.
  valid_ = false;
}

bool FramePainter::Paint(const std::uint8_t* page, int srcH, const std::array<std::uint32_t, 16>& colours,
                         std::vector<PixelRect>& changed) {
  const std::size_t bytes = static_cast<std::size_t>(ScreenWidth) * static_cast<std::size_t>(srcH);
  // The page comparison below sees only pixel values, so a change of colours alone must come
  // through here.
  if (!valid_ || srcH != srcH_ || colours != colours_) {
    valid_ = true;
    srcH_ = srcH;
    colours_ = colours;
    picture_ = PlacePicture(outW_, outH_, srcH, shape_);
    xTaps_ = Taps(ScreenWidth, picture_.w);
    yTaps_ = Taps(srcH, picture_.h);
    shown_.assign(page, page + bytes);
    argb_.resize(bytes);
    out_.assign(static_cast<std::size_t>(outW_) * static_cast<std::size_t>(outH_), Black);
    // PaintRows would report the picture only, but the black margins are new as well, so its
    // rectangle is dropped for one of the whole output.
    std::vector<PixelRect> ignored;
    PaintRows(0, srcH, 0, ScreenWidth, ignored);
    changed.push_back(PixelRect{0, 0, outW_, outH_});
    return true;
  }
  bool any = false;
  int bandStart = -1, bandEnd = -1, x0 = ScreenWidth, x1 = 0;
  auto flush = [&] {
    if (bandStart < 0) return;
    PaintRows(bandStart, bandEnd, x0, x1, changed);
    bandStart = -1;
    x0 = ScreenWidth;
    x1 = 0;
  };
  for (int y = 0; y < srcH; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * ScreenWidth;
    const std::uint8_t* now = page + at;
    std::uint8_t* was = shown_.data() + at;
    if (std::memcmp(now, was, ScreenWidth) == 0) continue;
    // memcmp found a difference, so both scans stop inside the row without a bounds check.
    int first = 0;
    while (now[first] == was[first]) ++first;
    int last = ScreenWidth - 1;
    while (now[last] == was[last]) --last;
    // PaintRows reads shown_, not page, so the row must be copied before its band is flushed.
    std::memcpy(was + first, now + first, static_cast<std::size_t>(last - first + 1));
    // bandEnd is one past the last changed row. After row 10 it is 11, so row 19 (distance 8)
    // still joins the band and row 20 starts a new one.
    if (bandStart >= 0 && y - bandEnd > BandGap) flush();
    if (bandStart < 0) bandStart = y;
    bandEnd = y + 1;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    any = true;
  }
  // The last band has no later row to close it.
  flush();
  return any;
}

void FramePainter::PaintRows(int sy0, int sy1, int sx0, int sx1, std::vector<PixelRect>& changed) {
  for (int y = sy0; y < sy1; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * ScreenWidth;
    for (int x = sx0; x < sx1; ++x)
      argb_[at + static_cast<std::size_t>(x)] = colours_[shown_[at + static_cast<std::size_t>(x)] & 15];
  }
  // The output pixels that read any of the source pixels changed.
  auto range = [](const std::vector<Tap>& taps, int s0, int s1, int& o0, int& o1) {
    // Both scans rely on s0 and s1 never decreasing along the taps. The first stops at the first
    // output that reads as far as the range, the second at the first output that starts past it.
    o0 = 0;
    while (o0 < static_cast<int>(taps.size()) && taps[static_cast<std::size_t>(o0)].s1 < s0) ++o0;
    o1 = o0;
    while (o1 < static_cast<int>(taps.size()) && taps[static_cast<std::size_t>(o1)].s0 < s1) ++o1;
  };
  int ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
  range(xTaps_, sx0, sx1, ox0, ox1);
  range(yTaps_, sy0, sy1, oy0, oy1);
  // In a picture scaled down, some source pixels are read by no output; Paint then returns true
  // without adding a rectangle for them.
  if (ox0 >= ox1 || oy0 >= oy1) return;
  const auto width = static_cast<std::size_t>(ox1 - ox0);
  for (int oy = oy0; oy < oy1; ++oy) {
    const Tap ty = yTaps_[static_cast<std::size_t>(oy)];
    std::uint32_t* out = out_.data() + static_cast<std::size_t>(picture_.y + oy) * static_cast<std::size_t>(outW_) +
                         static_cast<std::size_t>(picture_.x + ox0);
    if (oy > oy0) {
      const Tap above = yTaps_[static_cast<std::size_t>(oy - 1)];
      // The row above may be copied only because this call has just painted it over the same
      // columns, hence the test for oy0.
      if (above.s0 == ty.s0 && above.s1 == ty.s1 && above.w == ty.w) {  // the same row again
        std::memcpy(out, out - outW_, width * sizeof(std::uint32_t));
        continue;
      }
    }
    const std::uint32_t* row0 = argb_.data() + static_cast<std::size_t>(ty.s0) * ScreenWidth;
    const std::uint32_t* row1 = argb_.data() + static_cast<std::size_t>(ty.s1) * ScreenWidth;
    for (int ox = ox0; ox < ox1; ++ox) {
      const Tap tx = xTaps_[static_cast<std::size_t>(ox)];
      const std::uint32_t top = Blend(row0[tx.s0], row0[tx.s1], tx.w);
      out[ox - ox0] = ty.w == 0 ? top : Blend(top, Blend(row1[tx.s0], row1[tx.s1], tx.w), ty.w);
    }
  }
  changed.push_back(PixelRect{picture_.x + ox0, picture_.y + oy0, ox1 - ox0, oy1 - oy0});
}
