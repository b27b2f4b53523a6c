// The picture maker: draws the court and the splash with the game's own kernel and writes them as
// screen-picture files.
#pragma once
#include <string>

// Paints the court on the active page (page 0); page 1 is used as scratch to measure texts.
void DrawCourtPicture();
// Paints the dunking player of the splash on the active page.
void DrawDunkPicture();
// Captures the active page in full-width 64-line strips and writes them in the picture-file layout;
// false when the file cannot be written.
bool WriteScreenPicture(const std::string& path);
