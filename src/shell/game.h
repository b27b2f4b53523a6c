// The program's outer flow: start-up, the outer loop of matches, the match loop, the play-again
// prompt and the farewell.
#pragma once
#include <cstdint>

// Enters graphics mode or ends the program with its message (exit code 4 or 0).
void InitGraphics();
// Runs ticks until Esc is hit or the match is over.
void RunMatchLoop();
// One tick of the match loop, steps 2 to 6 (for tests); returns false when step 1 leaves the loop.
bool RunOneTick();
// "Play Again ?": 1 to play another match, 0 to quit.
std::uint8_t AskPlayAgain();
// Leaves graphics mode, removes the hooks, prints the farewell.
void SayGoodbye();
// The whole program after the command line was read: start-up, matches, farewell. Returns the exit code.
int RunGame();
