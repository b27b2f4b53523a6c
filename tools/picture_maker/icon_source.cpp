// Writes the drawn icon as a C++ source, so the game program carries the window's icon inside it.
#include <cstdio>

#include "host/window_icon.h"
#include "pictures.h"

static_assert(WindowIconSize == IconDrawnSize, "the window shows the icon as drawn");

bool WriteWindowIconSource(const std::string& path, const std::vector<std::uint32_t>& icon) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fprintf(file,
               "// Drawn by the picture maker: the window's icon, 0xAARRGGBB pixels row by row.\n"
               "#include \"host/window_icon.h\"\n\n"
               "const std::uint32_t WindowIconArgb[WindowIconSize * WindowIconSize] = {\n");
  for (std::size_t i = 0; i < icon.size(); ++i)
    std::fprintf(file, "0x%08Xu,%s", static_cast<unsigned>(icon[i]), i % 8 == 7 ? "\n" : " ");
  std::fprintf(file, "};\n");
  return std::fclose(file) == 0;
}
