// The Windows icon file: the icons already written as PNGs, each kept whole as one image of the .ico
// (Windows reads PNG images in an icon since Vista, and needs them for 256 px).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures.h"

namespace {
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

bool WriteIcoFile(const std::string& path, const std::vector<std::pair<int, std::string>>& pngs) {
  std::vector<std::string> images;
  for (const auto& [size, png] : pngs) {
    std::ifstream in(png, std::ios::binary);
    if (!in) return false;
    images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string out;
  PutLittle(out, 0, 2);  // reserved
  PutLittle(out, 1, 2);  // an icon, not a cursor
  PutLittle(out, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = pngs[i].first;
    const auto side = static_cast<std::uint32_t>(size >= 256 ? 0 : size);  // 0 stands for 256
    PutLittle(out, side, 1);
    PutLittle(out, side, 1);
    PutLittle(out, 0, 1);   // no palette
    PutLittle(out, 0, 1);   // reserved
    PutLittle(out, 1, 2);   // colour planes
    PutLittle(out, 32, 2);  // bits per pixel
    PutLittle(out, static_cast<std::uint32_t>(images[i].size()), 4);
    PutLittle(out, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool wrote = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && wrote;
}
