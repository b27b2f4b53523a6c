// Court set-up and the tip-off tune: paints the court and scoreboard, resets the match part of
// MatchState, places both players at their start spots and plays the tune before the first tick.
#include "play/court.h"

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/sound.h"
#include "play/court_geometry.h"
#include "state/match_state.h"

// The tune is two phrases that differ only in their last note, one a line.
// clang-format off
extern const std::array<TuneNote, 18> TipOffTune = {{
    {200, 2}, {200, 1}, {200, 1}, {200, 2}, {200, 1}, {200, 1}, {200, 2}, {250, 2}, {150, 4},
    {200, 2}, {200, 1}, {200, 1}, {200, 2}, {200, 1}, {200, 1}, {200, 2}, {250, 2}, {300, 4},
}};
// clang-format on

namespace {

// The names at the top, left and right, in the triplex font at 5/8.
void DrawNames() {
  SetTextJustify(Justify::Left, Justify::Centre);
  SetUserCharSize(5, 8, 5, 8);
  SetTextStyle(1, 0, 0);
  SetColor(Colour::LightGreen);
  OutTextXY(HumanNameX, NameY, MatchState.PlayerName);
  SetColor(Colour::LightRed);
  OutTextXY(CpuNameX, NameY, SecondSideName());
}

// The two scores in black on their panels, in the sans serif font at 5/6.
void DrawScores(const std::string& human, const std::string& cpu) {
  SetTextJustify(Justify::Left, Justify::Centre);
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(3, 0, 0);
  SetColor(Colour::Black);
  OutTextXY(HumanScoreX, ScoreY, human);
  OutTextXY(CpuScoreX, ScoreY, cpu);
}

// The fixed "00" in the lower-left corner; it leaves the text settings the match starts with.
void DrawCornerFigure() {
  SetTextStyle(3, 0, 3);
  SetColor(Colour::White);
  OutTextXY(20, 456, "00");
}

// Obtains a save-under buffer the first time; later matches reuse it, its size never changes.
void ObtainOnce(ImageHandle& buffer, std::int16_t x, std::int16_t y, int width, int height) {
  const std::uint32_t size = ImageSize(x, y, I16(x + width - 1), I16(y + height - 1));
  if (buffer.size() != size) buffer.assign(size, 0);
}

}  // namespace

void SetUpCourt() {
  MatchStateRecord& m = MatchState;
  ClearDevice();
  SetVisualPage(1);
  SetActivePage(0);
  LoadScreenPicture("court.scn");
  SetVisualPage(0);

  // The scores shown at set-up are the literal "0", drawn before the fields are reset.
  DrawScores("0", "0");
  DrawNames();
  DrawCornerFigure();

  m.BallOwner = 0;
  m.CpuStep = m.Speed;
  m.CpuShotBudget = m.CpuStep;
  m.HumanScore = 0;
  m.CpuScore = 0;
  m.HumanX = LeftSpotX;
  m.HumanY = FloorBottom();
  m.CpuX = RightSpotX;
  m.CpuY = m.HumanY;
  m.BallX = I16(m.HumanX + 52);
  m.BallY = I16(m.HumanY + 32);
  m.CpuTargetX = m.HumanX;
  m.CpuTargetY = m.HumanY;
  m.BounceUp = 0;
  m.PushedBack = 0;
  m.GameOver = 0;
  m.FieldGoals = {};
  m.Threes = {};
  m.Steals = {};

  ObtainOnce(m.HumanUnder, m.HumanX, m.HumanY, 32, 64);
  ObtainOnce(m.CpuUnder, m.CpuX, m.CpuY, 32, 64);
  ObtainOnce(m.BallUnder, m.BallX, m.BallY, 20, 20);

  // The court under the ball's first spot, which the first dribble puts back.
  GetImage(m.BallX, m.BallY, I16(m.BallX + 19), I16(m.BallY + 19), m.BallUnder);
  if (m.SoundOn == 1) PlayTipOffTune();
  // Keys hit on the title screen or during the tune do not count in the match.
  ClearKeyHits();
  DrawSprite(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[2]);
  DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[1]);
}

void PlayTipOffTune() {
  for (const TuneNote& note : TipOffTune) {
    Tone(note.Hz);
    Wait(static_cast<std::uint32_t>(note.Units) * 130u);
    Silence();
  }
}

void DrawScoreboard() {
  DrawNames();
  DrawScores(IntToStr(MatchState.HumanScore), IntToStr(MatchState.CpuScore));
  DrawCornerFigure();
}
