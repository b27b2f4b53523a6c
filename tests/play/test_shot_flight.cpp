// The shot's stepped flight path: its shape, step counts and end positions from chosen spots.
#include <gtest/gtest.h>

#include <algorithm>

#include "play/shot.h"

namespace {
struct FlightCase {
  std::int16_t x, y;
  bool steep;
  std::int16_t dx, dy, blocks, blockLength, period;
  int steps;
  std::int16_t endX, endY;
};

// Spots worked out by hand: both restart spots, the top row, both shallow cases and the spot between
// the two ways, the hoop's own column (no flight at all), one pixel beside it, and the even columns
// that swing between 318 and 320.
const FlightCase kFlights[] = {
    {219, 415, true, 91, 354, 46, 3, 4, 138, 311, 71},
    {409, 415, true, 99, 354, 50, 3, 6, 150, 319, 67},
    {219, 164, true, 91, 103, 46, 1, 9, 46, 311, 62},
    {40, 200, false, 270, 139, 69, 1, 4, 69, 246, 62},
    {45, 164, false, 265, 103, 51, 2, 5, 102, 309, 62},
    // dx + 1 equal to dy: the shallow way, 51 blocks of one step (steep would be 51 blocks of one up).
    {208, 164, false, 102, 103, 51, 1, 4, 51, 320, 62},
    {310, 415, true, 0, 354, 0, 354, -1, 0, 310, 415},
    // dx 1: one block of dy div 2 steps straight up (354 div 2 = 177, no remainder), then one step sideways.
    {309, 415, true, 1, 354, 1, 177, -1, 177, 311, 61},
    {311, 415, true, 1, 354, 1, 177, -1, 177, 313, 61},
    // dx 8 from x 318: four block ends swing 320, 318, 320, 318.
    {318, 415, true, 8, 354, 4, 39, 118, 156, 318, 101},
    // dx 7 from x 317: 319 and then it stays.
    {317, 415, true, 7, 354, 4, 44, 177, 176, 319, 63},
};

class FlightTable : public ::testing::TestWithParam<FlightCase> {};

TEST_P(FlightTable, PlanStepsAndEnd) {
  const FlightCase& c = GetParam();
  const FlightPlan plan = PlanFlight(c.x, c.y);
  EXPECT_EQ(plan.Steep, c.steep);
  EXPECT_EQ(plan.Dx, c.dx);
  EXPECT_EQ(plan.Dy, c.dy);
  EXPECT_EQ(plan.Blocks, c.blocks);
  EXPECT_EQ(plan.BlockLength, c.blockLength);
  EXPECT_EQ(plan.Period, c.period);
  const FlightResult end = PlotFlight(c.x, c.y);
  EXPECT_EQ(end.Steps, c.steps);
  EXPECT_EQ(end.EndX, c.endX);
  EXPECT_EQ(end.EndY, c.endY);
}

INSTANTIATE_TEST_SUITE_P(Spots, FlightTable, ::testing::ValuesIn(kFlights));

// From every spot with y 158 to 415 over the whole width the ball never rises above row 61; no flight
// from where a shooter can stand needs more than 177 steps, the longest being the one from (193, 415).
TEST(ShotFlight, NeverAboveTheHoopRowAndAtMost177Steps) {
  int longest = 0;
  for (std::int16_t y = 158; y <= 415; ++y) {
    for (std::int16_t x = 0; x <= 639; ++x) {
      const FlightResult end = PlotFlight(x, y);
      ASSERT_GE(end.EndY, 61) << "from " << x << "," << y;
      // No shooter stands right of 607: the human's bound is 588 and the computer never passes his x.
      if (x <= 607) longest = std::max(longest, end.Steps);
    }
  }
  EXPECT_EQ(longest, 177);
  EXPECT_EQ(PlotFlight(193, 415).Steps, 177);
}

}  // namespace
