// Court set-up and the tip-off tune: paints the court and scoreboard, resets the match part of
// MatchState, places both players and plays the tune.
#pragma once
#include <array>
#include <cstdint>

struct TuneNote {
  std::uint16_t Hz;
  std::uint16_t Units;  // of 130 ms
};
extern const std::array<TuneNote, 18> TipOffTune;

// Starts every match, right after the title screen.
void SetUpCourt();
// Plays the 18 notes and returns with the speaker silent.
void PlayTipOffTune();
// Draws the names, scores and "00" over a freshly painted court picture (set-up and after a miss).
void DrawScoreboard();
