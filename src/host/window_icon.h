// The window's icon, drawn at build time by the picture maker (the same picture as the installed
// icons) and compiled into the game program only.
#pragma once
#include <cstdint>

inline constexpr int WindowIconSize = 64;
extern const std::uint32_t WindowIconArgb[WindowIconSize * WindowIconSize];
