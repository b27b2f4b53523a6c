// Writes the active page as a screen-picture file: two header words (the page's last column and
// row, which the reader ignores), then one record per 64-line strip: its byte count and its image.
#include <cstdio>
#include <vector>

#include "machine/graph.h"
#include "machine/numbers.h"
#include "pictures.h"

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
  out.push_back(static_cast<std::uint8_t>(word & 0xFFu));
  out.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFFu));
}

}  // namespace

bool WriteScreenPicture(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  PutWord(bytes, static_cast<std::uint32_t>(GetMaxX()));
  PutWord(bytes, static_cast<std::uint32_t>(GetMaxY()));
  for (int top = 0; top <= GetMaxY(); top += 64) {
    const int bottom = top + 63 < GetMaxY() ? top + 63 : GetMaxY();
    ImageHandle strip(ImageSize(0, I16(top), GetMaxX(), I16(bottom)), 0);
    GetImage(0, I16(top), GetMaxX(), I16(bottom), strip);
    PutWord(bytes, static_cast<std::uint32_t>(strip.size()));
    bytes.insert(bytes.end(), strip.begin(), strip.end());
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
