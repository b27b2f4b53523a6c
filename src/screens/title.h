// The title and options screen: splash, growing title, five options, the name kept in "player", "Get Ready!".
#pragma once
#include <cstdint>
#include <string>

// Runs before every match; all six are outputs (the MatchState fields).
void TitleAndOptions(std::int16_t& playTo, std::int16_t& speed, std::int16_t& cpuSkill, std::string& playerName,
                     std::uint8_t& winnersOuts, std::uint8_t& soundOn);
