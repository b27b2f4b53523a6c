// The human player's share of one tick: arrows move him, Enter or Ctrl shoots while he holds the ball.
#pragma once

// Returns true when one of his six keys was active (he was erased and must be drawn again).
bool HumanTurn();
