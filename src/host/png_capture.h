// PNG output of the visible page: what a scripted "shot" line and the tests capture; and of any
// 0xAARRGGBB picture, as the picture maker writes the icons.
#pragma once
#include <cstdint>
#include <string>

// Writes the visible page as a PNG, 640 wide and ScreenHeight high; false when the file cannot be written.
bool WriteVisiblePng(const std::string& path);
// A script's shot: the visible page into path, or a line on stderr when it cannot be written.
void ShootVisiblePage(const std::string& path);
// Writes width x height 0xAARRGGBB pixels, row by row, as a PNG with its alpha channel; false when the
// file cannot be written.
bool WriteArgbPng(const std::string& path, int width, int height, const std::uint32_t* argb);
