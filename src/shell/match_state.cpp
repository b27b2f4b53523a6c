// The match state record and the number-to-text routine.
#include "shell/match_state.h"

MatchStateRecord MatchState;

void ResetMatchStateForTest() { MatchState = MatchStateRecord{}; }

std::string IntToStr(std::int32_t n) {
  // Widen first so that the most negative value has a magnitude.
  std::int64_t v = n;
  const bool negative = v < 0;
  if (negative) v = -v;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v != 0);
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}
