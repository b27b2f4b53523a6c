// Screen-picture files: two ignored header words, then records of a byte count N and one image of N
// bytes; record k is painted at (0, 64 * k) on the active page.
#pragma once
#include <string>

// Reads fileName, from the working folder or else the first data folder that has it (PicturePath), and paints its
// strips from the top down; any failure is a run-time stop, with the strips painted so far left on the screen. A
// malformed record (N 0, or N that disagrees with its image) is the invalid-file stop.
void LoadScreenPicture(const std::string& fileName);
