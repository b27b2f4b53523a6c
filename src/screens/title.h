// The title and options screen: splash, growing title, five options, the name kept in "player", "Get Ready!";
// in a two-player match four options and both names.
#pragma once
#include <cstdint>
#include <string>

// Runs before every match; all six are outputs (the MatchState fields). Given a second name (a two-player
// match), the skill row is left out (its place says whose figure is whose) and the second player's name, kept in
// "player2", is asked after the first.
void TitleAndOptions(std::int16_t& playTo, std::int16_t& speed, std::int16_t& cpuSkill, std::string& playerName,
                     std::uint8_t& winnersOuts, std::uint8_t& soundOn, std::string* secondName = nullptr);
