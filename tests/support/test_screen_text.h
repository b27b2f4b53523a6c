// Checks that a screen shows its texts exactly: each expected text is drawn with the kernel alone on a
// blank page, and the screen must match it pixel for pixel around the text's ink.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One text as a screen should show it: in font at size (size 0: the user scale multX/divX, multY/divY),
// with the justification, at (x, y), in colour, on a ground of colour ground.
struct ShownText {
  std::string what;  // names the text in a failure
  std::string text;
  std::int16_t x, y;
  std::int16_t font;
  std::uint16_t size;
  std::int16_t horiz, vert;
  std::int16_t colour;
  std::int16_t ground = 0;
  std::uint16_t multX = 1, divX = 1, multY = 1, divY = 1;
};

// The visible page as it is now, ScreenWidth * ScreenHeight pixel values.
std::vector<std::uint8_t> VisiblePageNow();

// Draws every text on the kernel's scratch page (page 1, which must not be the one shown) and checks,
// inside the box around each text's ink widened by one pixel, that page holds the text's colour where
// one of the texts sets a pixel and the ground's colour everywhere else. Leaves the active page at 0.
void ExpectTextsShown(const std::vector<std::uint8_t>& page, const std::vector<ShownText>& texts);
