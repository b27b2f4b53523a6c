// The end screens: the flashing game-over screen with the final score, then the statistics.
#pragma once
#include <cstdint>
#include <string>

// Called by the match loop once a score reached PlayTo; sets GameOver and shows both screens.
void ShowGameOver();
// The two columns of shooting and steal figures; waits for Space held.
void ShowStatistics();
// "-" with no attempts, else made * 100 div attempts and "%".
std::string PercentText(std::int16_t made, std::int16_t attempts);
// The colour "GAME OVER" is drawn in at flash frame 1 to 19: 0 on even frames, which hides it.
std::int16_t GameOverFlashColour(int frame);
