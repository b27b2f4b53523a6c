// Building the player and ball images at start-up, and the masked drawing with save-under that moves
// them over the court.
#include "gfx/sprites.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "machine/numbers.h"
#include "state/match_state.h"

namespace {

// A buffer sized for the rectangle's capture, as every image and save-under is obtained.
ImageHandle BufferFor(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  return ImageHandle(ImageSize(x1, y1, x2, y2), 0);
}

// A save-under must hold the whole capture; one that was never obtained is obtained here rather
// than letting the capture run past its end.
void FitCapture(ImageHandle& under, std::int16_t x, std::int16_t y, int width, int height) {
  const std::uint32_t size = ImageSize(x, y, I16(x + width - 1), I16(y + height - 1));
  if (under.size() != size) under.assign(size, 0);
}

// The figures on the court in the order they were drawn. Where a figure overlaps one drawn before it,
// its save-under holds the earlier figure's pixels there, not the court.
struct Shown {
  ImageHandle* under = nullptr;
  std::int16_t x = 0, y = 0;
  std::uint64_t order = 0;  // 0: not on the court
};
std::array<Shown, 2> shown{};  // one per save-under: the human's and the computer's
std::uint64_t drawnSoFar = 0;

Shown& ShownFor(ImageHandle& under) {
  Shown* free = &shown[0];
  for (Shown& s : shown) {
    if (s.under == &under) return s;
    if (s.order < free->order) free = &s;
  }
  *free = Shown{&under, 0, 0, 0};
  return *free;
}

// Copies the part of the save-under from (taken at fx, fy) that overlaps the save-under to (at tx, ty).
void CopyOverlap(const ImageHandle& from, int fx, int fy, ImageHandle& to, int tx, int ty) {
  constexpr int W = 32, H = 64, Header = 4;
  if (from.size() < Header + W * H || to.size() < Header + W * H) return;
  const int left = std::max(fx, tx), right = std::min(fx, tx) + W;
  const int top = std::max(fy, ty), bottom = std::min(fy, ty) + H;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      to[static_cast<std::size_t>(Header + (y - ty) * W + (x - tx))] =
          from[static_cast<std::size_t>(Header + (y - fy) * W + (x - fx))];
}

}  // namespace

ImageHandle BuildSprite(const SpriteTemplate& tmpl, std::int16_t shirtColour, std::int16_t shortsColour) {
  // A working copy, so the placeholders are replaced without touching the built-in template.
  SpriteTemplate work = tmpl;
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 64; ++r) {
      std::int8_t& byte = work[static_cast<std::size_t>(c + 32 * r)];
      if (byte == -1) {
        byte = static_cast<std::int8_t>(shirtColour);
      } else if (byte == -2) {
        byte = static_cast<std::int8_t>(shortsColour);
      }
      PutPixel(I16(c + 1), I16(r + 1), byte);
    }
  }
  ImageHandle image = BufferFor(1, 1, 32, 64);
  GetImage(1, 1, 32, 64, image);
  return image;
}

void BuildBall() {
  ClearDevice();
  SetColor(Colour::Red);
  for (std::uint16_t r = 1; r <= 8; ++r) Circle(9, 9, r);
  MatchState.BallImage = BufferFor(1, 1, 17, 17);
  GetImage(1, 1, 17, 17, MatchState.BallImage);

  // The mask: a white square, blackened on every ball pixel and its four neighbours. The white is the
  // fill in force at start-up (solid white); setting it here keeps the mask right even if something
  // drew with another fill first, and leaves the fill as start-up has it.
  SetFillStyle(SolidFill, Colour::White);
  Bar(49, 1, 70, 20);
  for (int x = 1; x <= 17; ++x) {
    for (int y = 1; y <= 17; ++y) {
      if (GetPixel(I16(x), I16(y)) != 0) {
        PutPixel(I16(x + 49), I16(y), 0);
        PutPixel(I16(x + 49), I16(y - 1), 0);
        PutPixel(I16(x + 49), I16(y + 1), 0);
        PutPixel(I16(x + 50), I16(y), 0);
        PutPixel(I16(x + 48), I16(y), 0);
      }
    }
  }
  MatchState.BallMask = BufferFor(50, 1, 67, 17);
  GetImage(50, 1, 67, 17, MatchState.BallMask);
}

void BuildAllSprites() {
  MatchStateRecord& m = MatchState;
  m.HumanFrame[1] = BuildSprite(TemplateFront, 12, 5);
  m.HumanFrame[2] = BuildSprite(TemplateBack, 12, 5);
  m.HumanMask = BuildSprite(TemplateMask, 0, 0);
  m.CpuFrame[1] = BuildSprite(TemplateFront, 1, 2);
  m.CpuFrame[2] = BuildSprite(TemplateBack, 1, 2);
  m.CpuMask = BuildSprite(TemplateMask, 0, 0);
  BuildBall();
}

void DrawSprite(std::int16_t x, std::int16_t y, ImageHandle& under, const ImageHandle& mask, const ImageHandle& frame) {
  FitCapture(under, x, y, 32, 64);
  GetImage(x, y, I16(x + 31), I16(y + 63), under);
  PutImage(x, y, mask, AndPut);
  PutImage(x, y, frame, OrPut);
  Shown& s = ShownFor(under);
  s.x = x;
  s.y = y;
  s.order = ++drawnSoFar;
}

void EraseSprite(std::int16_t x, std::int16_t y, ImageHandle& under) {
  PutImage(x, y, under, CopyPut);
  Shown& erased = ShownFor(under);
  // A figure drawn after this one holds this one's pixels where they overlap: the court goes there
  // instead, or erasing it later would paste back a piece of a figure no longer standing there.
  if (erased.order != 0) {
    for (Shown& later : shown) {
      if (later.under == &under || later.order <= erased.order || later.under == nullptr) continue;
      if (std::abs(later.x - x) < 32 && std::abs(later.y - y) < 64)
        CopyOverlap(under, x, y, *later.under, later.x, later.y);
    }
  }
  erased.order = 0;
}

void DrawBall(std::int16_t x, std::int16_t y) {
  FitCapture(MatchState.BallUnder, x, y, 20, 20);
  GetImage(x, y, I16(x + 19), I16(y + 19), MatchState.BallUnder);
  PutImage(x, y, MatchState.BallMask, AndPut);
  PutImage(x, y, MatchState.BallImage, OrPut);
}

void EraseBall(std::int16_t x, std::int16_t y) { PutImage(x, y, MatchState.BallUnder, CopyPut); }
