// The player and ball images, built once at start-up from the built-in templates, and masked drawing
// with save-under: save the background, clear the figure's area with an AND mask, paint it with OR.
#pragma once
#include <array>
#include <cstdint>

#include "machine/graph.h"

// 32 columns by 64 rows; the byte for column c, row r is at c + 32 * r.
// Values: 0 black, 6 brown, 15 white, -1 the shirt colour, -2 the shorts colour.
using SpriteTemplate = std::array<std::int8_t, 2048>;

extern const SpriteTemplate TemplateFront;
extern const SpriteTemplate TemplateBack;
extern const SpriteTemplate TemplateMask;

// Paints the template at (1, 1) on the screen with the placeholders replaced, and captures it as a 32x64 image.
ImageHandle BuildSprite(const SpriteTemplate& tmpl, std::int16_t shirtColour, std::int16_t shortsColour);
// Clears the screen, draws the ball and its mask and captures MatchState.BallImage and BallMask.
void BuildBall();
// Builds the six player images and the ball in start-up order into MatchState.
void BuildAllSprites();
// Saves the 32x64 background at (x, y) into under, then ANDs the mask and ORs the frame there.
void DrawSprite(std::int16_t x, std::int16_t y, ImageHandle& under, const ImageHandle& mask, const ImageHandle& frame);
// Takes the figure at (x, y) off the court by pasting its save-under back; a figure drawn after it
// that overlaps it gets the court there in its own save-under.
void EraseSprite(std::int16_t x, std::int16_t y, ImageHandle& under);
// Saves the 20x20 background at (x, y) into BallUnder and draws the ball there.
void DrawBall(std::int16_t x, std::int16_t y);
// Pastes BallUnder back at (x, y).
void EraseBall(std::int16_t x, std::int16_t y);
