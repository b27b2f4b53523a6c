// The human players' share of one tick: the first player's arrows move him, Enter or Ctrl shoots while he
// holds the ball; in a two-player match the second player, on the computer's figure, does the same with
// W A S D and the left Shift.
#pragma once

// Returns true when one of his keys was active (he was erased and must be drawn again).
bool HumanTurn();
// The second player's turn, first in the tick in place of the computer's (it clears JustReset); sets
// CpuStep to his step. Returns true when one of his keys was active (he must be drawn again).
bool SecondPlayerTurn();
