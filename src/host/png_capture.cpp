// The visible page written as a PNG file, for scripted shots and the tests; any 0xAARRGGBB picture
// likewise, with its alpha, for the icons.
#include "host/png_capture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "machine/graph.h"
#include "machine/platform.h"

namespace {
// Turns 0xAARRGGBB pixels into plain colour bytes and writes them through libpng as an 8-bit,
// non-interlaced file. Both writers go through Channels and then WritePng, and must give the two
// the same channel count, since WritePng derives its row length from it. The visible page goes out
// as RGB and a caller's picture as RGBA. The closer runs when the owning pointer goes out of
// scope, on failed writes too.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes rows of channels-byte pixels (3: RGB, 4: RGBA) as a PNG.
bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<png_byte>& pixels) {
  std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(path, "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so a
  // failure in any write call below ends in this branch. png and info are set before the jump
  // point and not changed until the final destroy, so their values still hold here.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Data may still sit in the stdio buffer, so the flush brings out a late write error, such as a
  // full disk, while it can still be returned.
  return std::fflush(file.get()) == 0;
}

// 0xAARRGGBB pixels as bytes of channels each (RGB, or RGBA with the alpha last).
std::vector<png_byte> Channels(const std::uint32_t* argb, std::size_t count, int channels) {
  std::vector<png_byte> out(count * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < count; ++i) {
    png_byte* px = out.data() + i * static_cast<std::size_t>(channels);
    // The shifts fix the byte order whatever the machine's own: 0x80FF4000 gives FF, 40, 00, and
    // 80 as the alpha when there are four channels.
    px[0] = static_cast<png_byte>(argb[i] >> 16);
    px[1] = static_cast<png_byte>(argb[i] >> 8);
    px[2] = static_cast<png_byte>(argb[i]);
    if (channels == 4) px[3] = static_cast<png_byte>(argb[i] >> 24);
  }
  return out;
}
}  // namespace

bool WriteVisiblePng(const std::string& path) {
  const int height = ScreenHeight();
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(ScreenWidth * height));
  VisiblePageToArgb(argb.data());
  return WritePng(path, ScreenWidth, height, 3, Channels(argb.data(), argb.size(), 3));
}

bool WriteArgbPng(const std::string& path, int width, int height, const std::uint32_t* argb) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return WritePng(path, width, height, 4, Channels(argb, count, 4));
}

void ShootVisiblePage(const std::string& path) {
  if (!WriteVisiblePng(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}
