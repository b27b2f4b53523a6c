// The picture maker: draws the court, the splash and the icon with the game's own kernel and writes
// them as screen-picture files and PNG icons.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Paints the court on the active page (page 0); page 1 is used as scratch to measure texts.
void DrawCourtPicture();
// Paints the dunking player of the splash on the active page.
void DrawDunkPicture();
// Captures the active page in full-width 64-line strips and writes them in the picture-file layout;
// false when the file cannot be written.
bool WriteScreenPicture(const std::string& path);

// The icon is drawn at 64x64, the size of the window's icon.
inline constexpr int IconDrawnSize = 64;
// The icon as the kernel draws it: IconDrawnSize squared 0xAARRGGBB pixels, see-through around the
// player and the ball. Leaves the active page cleared.
std::vector<std::uint32_t> DrawIcon();
// The icon at 16, 32 or 48 pixels, drawn for that size: a simpler figure of whole pixels.
std::vector<std::uint32_t> DrawSmallIcon(int size);
// True for the sizes DrawSmallIcon draws.
inline bool DrawnSmall(int size) { return size == 16 || size == 32 || size == 48; }
// The drawn icon at size x size pixels.
std::vector<std::uint32_t> ScaleIcon(const std::vector<std::uint32_t>& icon, int size);
// The drawn icon on an opaque square of size x size (the court's blue), within the middle half of it,
// where a launcher that cuts icons to a circle or any other shape still shows all of it.
std::vector<std::uint32_t> MaskableIcon(const std::vector<std::uint32_t>& icon, int size);
// Writes the Windows icon file at path from the PNG icons given with their sizes; false when it cannot.
bool WriteIcoFile(const std::string& path, const std::vector<std::pair<int, std::string>>& pngs);
// Writes the icon as the source of the window's icon (host/window_icon.h); false when it cannot.
bool WriteWindowIconSource(const std::string& path, const std::vector<std::uint32_t>& icon);
