// The visible page as the player sees it: through the sixteen-colour palette and the background
// colour, as 0xAARRGGBB pixels for the hosts, the PNG capture and the tests.
#include <array>

#include "machine/graph.h"
#include "machine/graph_state.h"

namespace {
// The default sixteen colours of the EGA/VGA palette.
constexpr std::array<std::uint32_t, 16> DefaultPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
}  // namespace

std::array<std::uint32_t, 16> ShownColours() {
  std::array<std::uint32_t, 16> shown{};
  for (int i = 0; i < 16; ++i)
    shown[static_cast<std::size_t>(i)] = 0xFF000000u | DefaultPalette[static_cast<std::size_t>(i)];
  shown[0] = 0xFF000000u | DefaultPalette[BkColor() & 15];
  return shown;
}

std::uint32_t PaletteRgb(int colour) { return DefaultPalette[static_cast<std::size_t>(colour & 15)]; }

void VisiblePageToArgb(std::uint32_t* out) {
  const auto shown = ShownColours();
  const std::uint8_t* page = PagePixels(VisualPage());
  const int count = ScreenWidth * ScreenHeight();
  for (int i = 0; i < count; ++i) out[i] = shown[page[i] & 15];
}
