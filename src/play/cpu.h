// The computer player's share of one tick: chase the human, or drive to the hoop and shoot once the
// shot budget is spent. Also the shot-budget rule used after a steal and after every shot.
#pragma once

// Called first in every tick by the match loop.
void CpuTurn();
// CpuShotBudget := RandomBelow(|CpuY - FloorTop|) + RandomBelow(|CpuX - CpuBudgetCentreX|) (court_geometry.h),
// halved while the human leads by more than 5; nothing in a two-player match.
void SetCpuShotBudget();
