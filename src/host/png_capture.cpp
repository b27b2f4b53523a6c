// The visible page written as a PNG file, for scripted shots and the tests.
#include "host/png_capture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "machine/graph.h"

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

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
