// The contact window: how near the players must come for the one without the ball to take it.
#include <gtest/gtest.h>

#include "machine/numbers.h"
#include "play/contact.h"
#include "state/match_state.h"

namespace {
struct WindowCase {
  std::uint8_t owner;
  std::int16_t speed, cpuStep;
  int dx, dy;  // HumanX - CpuX, HumanY - CpuY
  bool touch;
};

// The window's edges, both ends included, for both owners at several speeds and steps:
// human holds: |dx| <= 26 + 2 Speed, -(64 + 2 Speed) <= dy <= 64;
// computer holds: |dx| <= 28 + 2 CpuStep, -(66 + 2 CpuStep) <= dy <= 64.
// clang-format off
const WindowCase kWindow[] = {
    {0, 4, 1, 34, 0, true},     {0, 4, 1, 35, 0, false},    {0, 4, 1, -34, 0, true},
    {0, 4, 1, -35, 0, false},   {0, 4, 1, 0, -72, true},    {0, 4, 1, 0, -73, false},
    {0, 4, 1, 0, 64, true},     {0, 4, 1, 0, 65, false},    {0, 4, 1, 34, -72, true},
    {0, 2, 6, 30, 0, true},     {0, 2, 6, 31, 0, false},    {0, 6, 0, 38, -76, true},
    {0, 6, 0, 39, 0, false},    {0, 6, 0, 0, -77, false},   {0, 6, 0, 0, 65, false},
    {1, 4, 4, 36, 0, true},     {1, 4, 4, 37, 0, false},    {1, 4, 4, -36, 0, true},
    {1, 4, 4, -37, 0, false},   {1, 4, 4, 0, -74, true},    {1, 4, 4, 0, -75, false},
    {1, 4, 4, 0, 64, true},     {1, 4, 4, 0, 65, false},    {1, 6, 6, 40, 0, true},
    {1, 6, 6, 41, 0, false},    {1, 6, 6, 0, -78, true},    {1, 6, 6, 0, -79, false},
    // The computer's step, not Speed, sets the window while it holds the ball.
    {1, 6, 0, 28, 0, true},     {1, 6, 0, 29, 0, false},    {1, 6, 0, 0, -66, true},
    {1, 6, 0, 0, -67, false},   {1, 2, 2, 0, 64, true},     {1, 2, 2, 0, 65, false},
};
// clang-format on

class ContactWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ContactWindow, Edges) {
  const WindowCase& c = GetParam();
  ResetMatchStateForTest();
  auto& m = MatchState;
  m.BallOwner = c.owner;
  m.Speed = c.speed;
  m.CpuStep = c.cpuStep;
  // The same offsets at two places on the court: the window moves with the computer.
  for (int cpuX : {300, 100}) {
    m.CpuX = I16(cpuX);
    m.CpuY = 250;
    m.HumanX = I16(cpuX + c.dx);
    m.HumanY = I16(250 + c.dy);
    EXPECT_EQ(PlayersTouch(), c.touch) << "owner " << int(c.owner) << " dx " << c.dx << " dy " << c.dy;
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, ContactWindow, ::testing::ValuesIn(kWindow));
}  // namespace
