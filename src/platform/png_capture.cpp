// The visible page as the player sees it: through the sixteen-colour palette and the background
// colour, as 0xAARRGGBB pixels for the hosts and as a PNG file for tests and scripted shots.
#include <png.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_state.h"

namespace {
// The default sixteen colours of the EGA/VGA palette.
constexpr std::array<std::uint32_t, 16> DefaultPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The colour each pixel value shows: the palette, with value 0 showing the background colour.
std::array<std::uint32_t, 16> ShownColours() {
  std::array<std::uint32_t, 16> shown{};
  for (int i = 0; i < 16; ++i) shown[static_cast<std::size_t>(i)] = 0xFF000000u | DefaultPalette[static_cast<std::size_t>(i)];
  shown[0] = 0xFF000000u | DefaultPalette[BkColor() & 15];
  return shown;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

std::uint32_t PaletteRgb(int colour) { return DefaultPalette[static_cast<std::size_t>(colour & 15)]; }

void VisiblePageToArgb(std::uint32_t* out) {
  const auto shown = ShownColours();
  const std::uint8_t* page = PagePixels(VisualPage());
  const int count = ScreenWidth * ScreenHeight();
  for (int i = 0; i < count; ++i) out[i] = shown[page[i] & 15];
}

bool WriteVisiblePng(const std::string& path) {
  const int height = ScreenHeight();
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(ScreenWidth * height));
  VisiblePageToArgb(argb.data());
  std::vector<png_byte> rgb(static_cast<std::size_t>(ScreenWidth * height * 3));
  for (std::size_t i = 0; i < argb.size(); ++i) {
    rgb[i * 3 + 0] = static_cast<png_byte>(argb[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(argb[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(argb[i]);
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, ScreenWidth, static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * ScreenWidth * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}
