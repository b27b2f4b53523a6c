// The program's outer flow: start-up in its order, the outer loop of matches, the match loop with
// its six steps, the play-again prompt and the farewell.
#include "shell/game.h"

#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "machine/console.h"
#include "machine/graph.h"
#include "machine/random.h"
#include "machine/runtime.h"
#include "play/contact.h"
#include "play/court.h"
#include "play/cpu.h"
#include "play/dribble.h"
#include "play/human.h"
#include "screens/end_screens.h"
#include "screens/title.h"
#include "state/match_state.h"
#include "state/trace.h"

namespace {
// On any way out (a run-time stop, a closed window) graphics mode is left before the hooks go.
// Registered again after the hooks are in, so that it runs before the keyboard's own exit proc.
void LeaveGraphicsAtExit() {
  if (InGraphicsMode()) CloseGraph();
}
}  // namespace

void InitGraphics() {
  std::int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  if (driver != DriverEga && driver != DriverEga64 && driver != DriverVga) {
    ConsoleWriteLine("EGA or VGA graphics card not found. Program terminated.");
    Halt(4);
  }
  InitGraph(driver, mode, "");
  if (GraphResult() != 0) {
    ConsoleWriteLine("Graphics initialization failed.");
    Halt(0);
  }
  mode = driver == DriverEga ? ModeEgaHi : driver == DriverEga64 ? ModeEgaLo : ModeVgaHi;
  SetGraphMode(mode);
}

bool RunOneTick() {
  auto& s = MatchState;
  // 1. Esc, or the end screens already shown, ends the match.
  if (KeyHit[ScanEsc] != 0 || s.GameOver == 1) return false;
  // 2. The computer always moves first; a shot it takes redraws both players and sets JustReset.
  //    With two players the second one's turn stands in its place, and he, like the first, is drawn
  //    again only when his turn erased him.
  bool cpuErased = true;
  if (s.TwoPlayers != 0) {
    cpuErased = SecondPlayerTurn();
  } else {
    CpuTurn();
  }
  // 3. The computer is drawn and may touch the human.
  if (s.JustReset == 0 && cpuErased) {
    DrawSprite(s.CpuX, s.CpuY, s.CpuUnder, s.CpuMask, s.CpuFrame[s.CpuPose]);
    CheckContact();
  }
  // 4. The human moves; only when he was erased and did not shoot is he drawn and tested again.
  if (s.JustReset == 0) {
    if (HumanTurn() && s.JustReset == 0) {
      DrawSprite(s.HumanX, s.HumanY, s.HumanUnder, s.HumanMask, s.HumanFrame[s.HumanPose]);
      CheckContact();
    }
  }
  // 5. The dribble, every tick, also after a shot; its waits pace the game.
  DribbleBall(s.BallX, s.BallY);
  TraceTick();
  // 6. A winning score brings the end screens, which set GameOver.
  if (s.HumanScore >= s.PlayTo || s.CpuScore >= s.PlayTo) {
    TraceMatchEnd();
    ShowGameOver();
  }
  return true;
}

void RunMatchLoop() {
  while (RunOneTick()) {
  }
}

std::uint8_t AskPlayAgain() {
  ClearDevice();
  SetTextStyle(0, 0, 5);
  SetColor(Colour::Yellow);
  SetTextJustify(Justify::Left, Justify::Centre);  // left, centred: what every path to the prompt leaves in force
  OutTextXY(95, 185, "Play Again ?");
  ClearKeyHits();
  RemoveKeyboard();
  char ch = 0;
  // Every other character is ignored, each half of a key without a character included.
  for (;;) {
    ch = ReadKeyChar();
    if (ch == 13 || ch == 'y' || ch == 'Y' || ch == 'n' || ch == 'N') break;
  }
  const std::uint8_t answer = (ch == 'n' || ch == 'N') ? 0 : 1;
  InstallKeyboard();
  return answer;
}

void SayGoodbye() {
  CloseGraph();
  RemoveKeyboard();
  RemoveBreak();
  ConsoleWriteLine("Thanks for playing RimBlaze!");
  ConsoleWriteLine("Please report any comments/bugs/suggestions to the author:");
  ConsoleWriteLine("https://rimblaze.example.org/");
  ConsoleWriteLine("");
}

int RunGame() {
  auto& s = MatchState;
  SeedRandom();
  InitGraphics();
  AddExitProc(LeaveGraphicsAtExit);
  BuildAllSprites();
  InstallKeyboard();
  InstallBreak();
  AddExitProc(LeaveGraphicsAtExit);
  for (;;) {
    TitleAndOptions(s.PlayTo, s.Speed, s.CpuSkill, s.PlayerName, s.WinnersOuts, s.SoundOn,
                    s.TwoPlayers != 0 ? &s.SecondName : nullptr);
    SetUpCourt();
    TraceMatchStart();
    RunMatchLoop();
    if (AskPlayAgain() == 0) break;
  }
  SayGoodbye();
  return 0;
}
