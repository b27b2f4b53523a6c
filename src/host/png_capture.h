// PNG output of the visible page: what a scripted "shot" line and the tests capture.
#pragma once
#include <string>

// Writes the visible page as a PNG, 640 wide and ScreenHeight high; false when the file cannot be written.
bool WriteVisiblePng(const std::string& path);
