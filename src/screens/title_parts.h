// The pieces of the title screen, shared by title.cpp, title_options.cpp and name_entry.cpp.
#pragma once
#include <cstdint>
#include <string>

// Where the option rows go: the left edge and centre of the viewport, the height of "M" in the option
// font and the first row's y. Worked out once the option font is set.
struct TitleLayout {
  std::int16_t x = 0;
  std::int16_t cx = 0;
  std::int16_t h = 0;
  std::int16_t y0 = 0;
};

// The pause after a step of "Play to :" and after a step or flip of the other options.
inline constexpr std::uint32_t PlayToPause = 120;
inline constexpr std::uint32_t OptionPause = 130;

// Draws text at (x, y) in colour, in the current font and justification; colour 0 erases it.
void DrawTextIn(std::int16_t colour, std::int16_t x, std::int16_t y, const std::string& text);

// The text shown for an option's value.
using ValueText = std::string (*)(std::int16_t value);
std::string PlayToText(std::int16_t value);
std::string SpeedText(std::int16_t option);  // 1 "Slow", 2 "Normal", 3 "Fast"
std::string SkillText(std::int16_t skill);   // 1 "Hard", 2 "Medium", 3 "Easy"
std::string YesNoText(std::int16_t flag);    // 0 "No", 1 "Yes"
std::string OnOffText(std::int16_t flag);    // 0 "Off", 1 "On"

// Shows the label at x and the value at valueX on row y, then runs stepping passes until Enter is hit;
// returns the value confirmed. The arrows held step it by one per pass between low and high, with pause
// after each step.
std::int16_t RunSteppingOption(const char* label, std::int16_t x, std::int16_t valueX, std::int16_t y,
                               std::int16_t value, std::int16_t low, std::int16_t high, std::uint32_t pause,
                               ValueText text);
// Shows the label and the flag, then runs toggle passes until Enter is hit; any arrow held flips the
// flag once per pass. Returns the flag confirmed.
std::uint8_t RunToggleOption(const char* label, std::int16_t x, std::int16_t valueX, std::int16_t y, std::uint8_t flag,
                             ValueText text);

// Reads the name file, shows the label at x and the name at nameX on row y and lets the player type a new
// name on the console; writes the file again only when something was typed. Called with the keyboard hook installed,
// returns with it installed again (tables cleared). The first player's name is kept in NameFilePath, the
// second's in SecondNameFilePath.
void EnterPlayerName(const char* label, const std::string& nameFile, std::string& playerName, std::int16_t x,
                     std::int16_t nameX, std::int16_t y);
