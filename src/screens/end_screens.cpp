// The end screens: "GAME OVER" flashing over a rising tone with the final score, then the statistics
// of both sides. Each waits for its key to be seen held, so a press made earlier and let go does not count.
#include "screens/end_screens.h"

#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/sound.h"
#include "state/match_state.h"

namespace {

// Spins until the key is held, letting the clock run between looks.
void WaitForKeyHeld(std::uint8_t scan) {
  while (KeyDown[scan] != 1) IdlePoll();
}

// One column of figures: heading at y 27, then the shooting and steal rows.
void DrawStatisticsColumn(std::int16_t x, const std::string& heading, int side) {
  const ShotCounts& goals = MatchState.FieldGoals[side];
  const ShotCounts& threes = MatchState.Threes[side];
  SetColor(Colour::LightCyan);
  SetTextStyle(1, 0, 5);
  OutTextXY(x, 27, heading);
  SetTextStyle(9, 0, 1);
  SetColor(Colour::White);
  OutTextXY(x, 112, "Field Goals : " + IntToStr(goals.Made));
  OutTextXY(x, 147, "   attempts : " + IntToStr(goals.Attempts));
  OutTextXY(x, 182, "   percent : " + PercentText(goals.Made, goals.Attempts));
  OutTextXY(x, 247, "3 - Pointers : " + IntToStr(threes.Made));
  OutTextXY(x, 282, "   attempts : " + IntToStr(threes.Attempts));
  OutTextXY(x, 317, "   percent : " + PercentText(threes.Made, threes.Attempts));
  OutTextXY(x, 382, "Steals : " + IntToStr(MatchState.Steals[side]));
}

// The double border, the title band with its rule and the two column dividers.
void DrawStatisticsFrame() {
  const std::int16_t maxX = GetMaxX();
  const std::int16_t maxY = GetMaxY();
  const auto midX = static_cast<std::int16_t>(maxX / 2);
  SetColor(Colour::LightCyan);
  Rectangle(0, 0, maxX, maxY);
  SetColor(Colour::LightBlue);
  Rectangle(3, 3, I16(maxX - 3), I16(maxY - 3));
  SetFillStyle(SolidFill, Colour::Blue);
  Bar(7, 7, I16(maxX - 6), 58);
  Line(6, 60, I16(maxX - 5), 60);
  Line(midX, 4, midX, I16(maxY - 3));
  SetColor(Colour::LightCyan);
  Line(I16(midX - 3), 1, I16(midX - 3), maxY);
}

}  // namespace

std::int16_t GameOverFlashColour(int frame) {
  if (frame % 2 == 0) return Colour::Black;
  if (frame == 1 || frame == 17) return static_cast<std::int16_t>(frame + 3);
  return static_cast<std::int16_t>(frame);
}

std::string PercentText(std::int16_t made, std::int16_t attempts) {
  if (attempts == 0) return "-";
  // Kept in 16 bits as every counter is; the quotient is truncated.
  const std::int16_t hundredfold = I16(made * 100);
  return IntToStr(I16(hundredfold / attempts)) + "%";
}

void ShowGameOver() {
  MatchState.GameOver = 1;
  Wait(1000);  // the last court picture stays a moment
  ClearDevice();
  SetBkColor(Colour::Blue);
  ViewPortType view{};
  GetViewSettings(view);
  const auto cx = static_cast<std::int16_t>((view.x2 - view.x1) / 2);

  SetTextJustify(Justify::Centre, Justify::Top);
  SetTextStyle(0, 0, 7);
  for (int pass = 1; pass <= 2; ++pass) {
    for (int frame = 1; frame <= 19; ++frame) {
      SetColor(GameOverFlashColour(frame));
      OutTextXY(cx, 120, "GAME OVER");
      if (MatchState.SoundOn != 0) Tone(static_cast<std::uint16_t>(pass * frame * 26));
      Wait(40);
    }
  }
  if (MatchState.SoundOn != 0) Silence();

  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(1, 0, 0);
  SetColor(Colour::White);
  OutTextXY(cx, 240, "Final Score");
  const std::string score =
      ": " + IntToStr(MatchState.HumanScore) + "   " + SecondSideName() + ": " + IntToStr(MatchState.CpuScore);
  OutTextXY(cx, 280, MatchState.PlayerName + score);
  SetTextStyle(8, 0, 2);
  SetColor(Colour::Yellow);
  OutTextXY(cx, 420, "Press <Enter> to View Stats");
  WaitForKeyHeld(ScanEnter);
  ShowStatistics();
}

void ShowStatistics() {
  ClearDevice();
  SetBkColor(Colour::Black);
  SetLineStyle(0, 0, 3);  // left thick for the rest of the run
  DrawStatisticsFrame();

  SetTextJustify(Justify::Left, Justify::Centre);
  DrawStatisticsColumn(13, MatchState.PlayerName + "  " + IntToStr(MatchState.HumanScore), SideHuman);
  DrawStatisticsColumn(329, SecondSideName() + "  " + IntToStr(MatchState.CpuScore), SideCpu);

  const auto midX = static_cast<std::int16_t>(GetMaxX() / 2);
  SetColor(Colour::LightCyan);
  SetFillStyle(SolidFill, Colour::Blue);
  Bar3D(I16(midX - 90), 428, I16(midX + 80), 460, 3, true);
  SetTextStyle(1, 0, 3);
  OutTextXY(I16(midX - 85), 439, "Press <Space>");
  // The space bar's code is looked up again on every look, as the keys are read everywhere else.
  while (KeyDown[ScanCodeOf(' ')] != 1) IdlePoll();
}
