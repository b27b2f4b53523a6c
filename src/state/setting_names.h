// The names of the game's speed and skill options, as the title shows them and the match history
// writes them: one table for both.
#pragma once
#include <array>

// Speed option 1 to 3 (Speed 2, 4, 6).
inline constexpr std::array<const char*, 3> SpeedNames = {"Slow", "Normal", "Fast"};
// CpuSkill 1 to 3.
inline constexpr std::array<const char*, 3> SkillNames = {"Hard", "Medium", "Easy"};
