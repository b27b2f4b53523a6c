// The shot outcome: the roll, the statistics, the basket or "Out of Bounds", the restart spots,
// who has the ball next and the computer's fresh shot budget.
#include "play/outcome.h"

#include <cstdlib>

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/random.h"
#include "machine/sound.h"
#include "play/court.h"
#include "play/court_geometry.h"
#include "play/cpu.h"
#include "state/match_state.h"
#include "state/trace.h"

namespace {
// A made basket: the ball taken off where its flight ended and dropped through the net, "Three!" for
// three points, the sound, the new score.
void ScoreBasket(int side, bool three, std::int16_t& score, const FlightResult& flight) {
  auto& m = MatchState;
  EraseBall(flight.EndX, flight.EndY);
  DropThroughNet();
  const std::int16_t sx = side == SideHuman ? HumanScoreX : CpuScoreX;
  // The old score vanishes when drawn again in its panel's colour.
  SetColor(side == SideHuman ? Colour::LightGreen : Colour::LightRed);
  OutTextXY(sx, ScoreY, IntToStr(score));
  if (three) {
    SetTextJustify(Justify::Centre, Justify::Top);
    SetTextStyle(1, 0, 0);
    SetColor(Colour::White);
    const std::int16_t tx = side == SideHuman ? 170 : 470;
    m.Threes[side].Made = I16(m.Threes[side].Made + 1);
    OutTextXY(tx, 20, "Three!");
    if (m.SoundOn != 0) {
      PlayEffect(Effect::ThreePoints);
    } else {
      Wait(1200);
    }
    SetColor(Colour::Black);
    OutTextXY(tx, 20, "Three!");
    score = I16(score + 3);
  } else {
    if (m.SoundOn != 0) {
      PlayEffect(Effect::TwoPoints);
    } else {
      Wait(50);
    }
    score = I16(score + 2);
    m.FieldGoals[side].Made = I16(m.FieldGoals[side].Made + 1);
  }
  SetTextJustify(Justify::Left, Justify::Centre);
  SetTextStyle(3, 0, 0);
  SetColor(Colour::Black);
  OutTextXY(sx, ScoreY, IntToStr(score));
}

// A miss: the "Out of Bounds" box, the sound, the ball taken off where its flight ended, then the court
// and scoreboard painted afresh.
void ShowOutOfBounds(const FlightResult& flight) {
  auto& m = MatchState;
  SetTextJustify(Justify::Centre, Justify::Top);
  SetTextStyle(1, 0, 0);
  SetColor(Colour::White);
  SetFillStyle(SolidFill, Colour::Black);
  const int cx = GetMaxX() / 2;
  const int cy = GetMaxY() / 2;
  Bar(I16(cx - 120), I16(cy - 25), I16(cx + 120), I16(cy + 25));
  Rectangle(I16(cx - 110), I16(cy - 18), I16(cx + 110), I16(cy + 18));
  OutTextXY(I16(cx + 3), I16(cy - 17), "Out of Bounds");
  if (m.SoundOn != 0) {
    PlayEffect(Effect::OutOfBounds);
  } else {
    Wait(1200);
  }
  EraseBall(flight.EndX, flight.EndY);
  LoadScreenPicture("court.scn");
  DrawScoreboard();
}

// Both players back to their spots, the side with the ball on the left, both facing the viewer.
void RestartPlay(std::uint8_t roll) {
  auto& m = MatchState;
  // Taken off as every erase does, so that where the shooter was drawn over the other, the other's
  // save-under gets the court there and no piece of the shooter stays behind.
  EraseSprite(m.HumanX, m.HumanY, m.HumanUnder);
  EraseSprite(m.CpuX, m.CpuY, m.CpuUnder);
  // The roll decides, not the outcome: a basket the trailing computer made against its roll hands over.
  const bool keep = roll <= 1 && m.WinnersOuts != 0;
  if (!keep) m.BallOwner = m.BallOwner == 0 ? 1 : 0;
  const std::int16_t y = FloorBottom();
  m.HumanX = m.BallOwner == 0 ? LeftSpotX : RightSpotX;
  m.CpuX = m.BallOwner == 0 ? RightSpotX : LeftSpotX;
  m.HumanY = y;
  m.CpuY = y;
  DrawSprite(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[1]);
  DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[1]);
  m.CpuTargetX = m.HumanX;
  m.CpuTargetY = m.HumanY;
  m.JustReset = 1;
  SetCpuShotBudget();
}
}  // namespace

int ShotOutcomes(std::int16_t x, std::int16_t y) {
  const std::int16_t d = I16(std::abs(x - HoopLineX) + y - FloorTop);
  return d / 63 + 1;
}

bool InThreePointZone(std::int16_t x, std::int16_t y) {
  return I16(std::abs(x - FlightAimX) + y) > 550 || y > ThreeStripBound || (y < 202 && (x < 30 || x > GetMaxX() - 80));
}

void ResolveShot(std::int16_t x, std::int16_t y, std::int16_t& score, const FlightResult& flight) {
  auto& m = MatchState;
  const int side = m.BallOwner == 0 ? SideHuman : SideCpu;
  const int n = ShotOutcomes(x, y);
  // Every shooting spot gives n of at least 1; anything else rolls 0 rather than a huge range.
  const auto roll = static_cast<std::uint8_t>(RandomBelow(static_cast<std::uint16_t>(n > 0 ? n : 1)));
  SetTextJustify(Justify::Left, Justify::Centre);
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(3, 0, 0);
  // One zone test serves both the attempt's tally and the points.
  const bool three = InThreePointZone(x, y);
  if (three) {
    m.Threes[side].Attempts = I16(m.Threes[side].Attempts + 1);
  } else {
    m.FieldGoals[side].Attempts = I16(m.FieldGoals[side].Attempts + 1);
  }
  // The computer never misses while it trails by more than five; a second player in its place has no such luck.
  const bool made = roll <= 1 || (m.BallOwner == 1 && m.TwoPlayers == 0 && I16(m.HumanScore - m.CpuScore) > 5);
  TraceShot(side, x, y, flight.EndX, flight.EndY, n, roll, made, made ? (three ? 3 : 2) : 0);
  if (made) {
    ScoreBasket(side, three, score, flight);
  } else {
    ShowOutOfBounds(flight);
  }
  RestartPlay(roll);
}

void DropThroughNet() {
  const auto& ball = MatchState.BallImage;
  // XOR twice leaves the net as it was; each frame shows the ball for 25 ms.
  for (std::int16_t y = NetDropTop; y <= NetDropBottom; ++y) {
    PutImage(NetBallX, y, ball, XORPut);
    Wait(25);
    PutImage(NetBallX, y, ball, XORPut);
  }
}

void PlayEffect(Effect effect) {
  switch (effect) {
    case Effect::TwoPoints:
      Tone(560);
      Wait(43);
      break;
    case Effect::OutOfBounds:
      for (int f = 700; f >= 1; --f) {
        Tone(static_cast<std::uint16_t>(f));
        Wait(1);
      }
      break;
    case Effect::ThreePoints:
      for (int i = 1; i <= 3; ++i) {
        for (int j = 200; j <= 730; ++j) {
          Tone(static_cast<std::uint16_t>(i * j));
          Wait(1);
        }
      }
      break;
  }
  Silence();
  Wait(50);
}
