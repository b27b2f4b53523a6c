// The title and options screen, run before every match: the splash picture, the growing greeting
// and title, the credit, the five options, the name, and the blinking "Get Ready!".
#include "screens/title.h"

#include "gfx/screen_picture.h"
#include "machine/clock.h"
#include "machine/game_files.h"
#include "machine/graph.h"
#include "screens/title_parts.h"

namespace {

// The splash picture is painted on the hidden page and shown whole, for three seconds.
void ShowSplash() {
  ClearDevice();
  SetVisualPage(1);
  SetActivePage(0);
  LoadScreenPicture("dunk.scn");
  SetVisualPage(0);
  Wait(3000);
}

// Draws text centred at (cx, y) in the sans serif font at every size from 1 to largest, clearing
// the screen before each size, so the text grows.
void GrowText(std::int16_t cx, std::int16_t y, const char* text, std::uint16_t largest) {
  for (std::uint16_t size = 1; size <= largest; ++size) {
    ClearDevice();
    SetTextStyle(3, 0, size);
    OutTextXY(cx, y, text);
    Wait(25);
  }
}

// "Welcome to", then "RIMBLAZE" in its place, then the credit under it.
void ShowGreetingAndTitle(std::int16_t cx) {
  SetTextJustify(Justify::Centre, Justify::Centre);
  SetColor(Colour::Yellow);
  GrowText(cx, 15, "Welcome to", 8);
  Wait(800);
  SetColor(Colour::LightRed);
  GrowText(cx, 50, "RIMBLAZE", 10);
  SetTextStyle(7, 0, 4);
  SetTextJustify(Justify::Centre, Justify::Centre);
  SetColor(Colour::Cyan);
  OutTextXY(cx, 135, "by Velmarin");
}

// "Get Ready!" under the last name row, shown ten times and wiped after each. Under a second name row
// it comes closer, so that it still ends on the 480-line screen.
void BlinkGetReady(const TitleLayout& layout, int nameRows) {
  const int gap = nameRows == 1 ? 26 : 14;
  const auto y = static_cast<std::int16_t>(layout.y0 + 200 + 40 * (nameRows - 1) + gap + layout.h / 2);
  SetTextJustify(Justify::Centre, Justify::Top);
  SetUserCharSize(5, 6, 3, 2);
  SetTextStyle(1, 0, 0);
  for (int i = 1; i <= 20; ++i) {
    SetColor(i % 2 == 1 ? Colour::White : Colour::Black);
    OutTextXY(layout.cx, y, "Get Ready!");
    Wait(120);
  }
}

// Where the skill row is in a game of one, a game of two says whose figure is whose, in the colours
// of their shirts: the first player's red shirt and the score on the left, the second's blue and
// the score on the right.
void ShowWhoIsWho(const TitleLayout& layout, std::int16_t y) {
  struct Piece {
    std::int16_t colour;
    const char* text;
  };
  const Piece pieces[] = {{Colour::LightGrey, "You: "},
                          {Colour::LightRed, "red shirt"},
                          {Colour::LightGrey, ", score left   2nd: "},
                          {Colour::LightBlue, "blue"},
                          {Colour::LightGrey, ", right"}};
  auto x = layout.x;
  for (const Piece& p : pieces) {
    DrawTextIn(p.colour, x, y, p.text);
    x = static_cast<std::int16_t>(x + TextWidth(p.text));
  }
}

// The y of option row n (0 "Play to :" to 5, the name, and 6 the second player's), 40 pixels apart.
std::int16_t Row(const TitleLayout& layout, int n) { return static_cast<std::int16_t>(layout.y0 + 40 * n); }
// The x of a value offset pixels right of the rows' left edge.
std::int16_t At(const TitleLayout& layout, int offset) { return static_cast<std::int16_t>(layout.x + offset); }

}  // namespace

void TitleAndOptions(std::int16_t& playTo, std::int16_t& speed, std::int16_t& cpuSkill, std::string& playerName,
                     std::uint8_t& winnersOuts, std::uint8_t& soundOn, std::string* secondName) {
  ShowSplash();
  ClearDevice();
  SetBkColor(Colour::Black);
  ViewPortType view{};
  GetViewSettings(view);
  TitleLayout layout;
  layout.cx = static_cast<std::int16_t>((view.x2 - view.x1) / 2);
  layout.x = view.x1;
  ShowGreetingAndTitle(layout.cx);

  SetTextStyle(2, 0, 8);
  SetTextJustify(Justify::Left, Justify::Centre);
  layout.h = TextHeight("M");
  layout.y0 = static_cast<std::int16_t>(135 + layout.h + 25);

  // Every option starts from its default on every run; only the name comes back, from "player".
  playTo = 21;
  playTo = RunSteppingOption("Play to :", layout.x, At(layout, 135), Row(layout, 0), playTo, 2, 200, PlayToPause,
                             PlayToText);
  speed = 4;
  const std::int16_t speedOption =
      RunSteppingOption("Game Speed :", layout.x, At(layout, 190), Row(layout, 1), 2, 1, 3, OptionPause, SpeedText);
  speed = static_cast<std::int16_t>(2 * speedOption);
  cpuSkill = 2;
  // A second player on the computer's side plays as well as he plays: no skill row; in its place the
  // line that says whose figure is whose.
  if (secondName == nullptr) {
    cpuSkill = RunSteppingOption("CPU Skill :", layout.x, At(layout, 165), Row(layout, 2), cpuSkill, 1, 3, OptionPause,
                                 SkillText);
  } else {
    ShowWhoIsWho(layout, Row(layout, 2));
  }
  winnersOuts = 0;
  winnersOuts = RunToggleOption("Winner's Outs :", layout.x, At(layout, 220), Row(layout, 3), winnersOuts, YesNoText);
  soundOn = 1;
  soundOn = RunToggleOption("Music & Sound :", layout.x, At(layout, 230), Row(layout, 4), soundOn, OnOffText);

  EnterPlayerName("Enter your name :", NameFilePath(), playerName, layout.x, At(layout, 260), Row(layout, 5));
  if (secondName != nullptr) {
    EnterPlayerName("Second player :", SecondNameFilePath(), *secondName, layout.x, At(layout, 260), Row(layout, 6));
  }
  BlinkGetReady(layout, secondName != nullptr ? 2 : 1);
  ClearDevice();
  SetBkColor(Colour::Black);
}
