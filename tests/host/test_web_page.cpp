// The browser host's plain parts: its key table gives each key the code the window gives it, and the
// changed rectangles it draws bring a canvas holding the old page to the new one, and no more.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/sdl/host_sdl_keys.h"
#include "host/web/dom_keys.h"
#include "host/web/page_changes.h"
#include "input/keyboard.h"
#include "machine/graph.h"

// Checks the browser's key table against the window's, row by row: two names for the same key must
// give the same code and extended flag. The page tests then keep one PageChanges alive through a
// run of Take calls, because what a call returns depends on the page the calls before it saw. Fill
// paints the page, Take names the rectangles, Area measures them, and Apply copies them to a
// second buffer that must then equal the page.
TEST(BrowserKeys, EveryKeyAsTheWindowMapsIt) {
  struct Case {
    const char* dom;
    SDL_Scancode sc;
  };
  // No expected code is written here: it comes from the window's table, so the two can only agree
  // or fail. Letters and digits have loops of their own below.
  const Case cases[] = {
      {"Escape", SDL_SCANCODE_ESCAPE},
      {"Minus", SDL_SCANCODE_MINUS},
      {"Equal", SDL_SCANCODE_EQUALS},
      {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},
      {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
      {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
      {"Enter", SDL_SCANCODE_RETURN},
      {"ControlLeft", SDL_SCANCODE_LCTRL},
      {"Semicolon", SDL_SCANCODE_SEMICOLON},
      {"Quote", SDL_SCANCODE_APOSTROPHE},
      {"Backquote", SDL_SCANCODE_GRAVE},
      {"ShiftLeft", SDL_SCANCODE_LSHIFT},
      {"Backslash", SDL_SCANCODE_BACKSLASH},
      {"Comma", SDL_SCANCODE_COMMA},
      {"Period", SDL_SCANCODE_PERIOD},
      {"Slash", SDL_SCANCODE_SLASH},
      {"ShiftRight", SDL_SCANCODE_RSHIFT},
      {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
      {"AltLeft", SDL_SCANCODE_LALT},
      {"Space", SDL_SCANCODE_SPACE},
      {"CapsLock", SDL_SCANCODE_CAPSLOCK},
      {"F1", SDL_SCANCODE_F1},
      {"F10", SDL_SCANCODE_F10},
      {"F11", SDL_SCANCODE_F11},
      {"F12", SDL_SCANCODE_F12},
      {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
      {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
      {"Numpad7", SDL_SCANCODE_KP_7},
      {"Numpad5", SDL_SCANCODE_KP_5},
      {"Numpad0", SDL_SCANCODE_KP_0},
      {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
      {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
      {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
      {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
      {"ControlRight", SDL_SCANCODE_RCTRL},
      {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
      {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
      {"AltRight", SDL_SCANCODE_RALT},
      {"Home", SDL_SCANCODE_HOME},
      {"ArrowUp", SDL_SCANCODE_UP},
      {"PageUp", SDL_SCANCODE_PAGEUP},
      {"ArrowLeft", SDL_SCANCODE_LEFT},
      {"ArrowRight", SDL_SCANCODE_RIGHT},
      {"End", SDL_SCANCODE_END},
      {"ArrowDown", SDL_SCANCODE_DOWN},
      {"PageDown", SDL_SCANCODE_PAGEDOWN},
      {"Insert", SDL_SCANCODE_INSERT},
      {"Delete", SDL_SCANCODE_DELETE},
      {"MetaLeft", SDL_SCANCODE_LGUI},
      {"MetaRight", SDL_SCANCODE_RGUI},
      {"ContextMenu", SDL_SCANCODE_APPLICATION},
  };
  for (const Case& c : cases) {
    const DomKey key = Set1KeyOfDomCode(c.dom);
    const Set1Key window = Set1KeyOf(c.sc);
    // Code 0 means no key. Without this check a key missing from both tables would pass as equal.
    ASSERT_NE(window.code, 0) << c.dom;
    EXPECT_EQ(key.code, window.code) << c.dom;
    EXPECT_EQ(key.extended, window.extended) << c.dom;
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    // The browser names a letter key by its capital: for 'c' the offset 2 from 'a' gives 'C', so
    // "KeyC".
    const std::string dom = std::string("Key") + static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(Set1KeyOfDomCode(dom).code, ScanCodeOf(c)) << dom;
    EXPECT_FALSE(Set1KeyOfDomCode(dom).extended) << dom;
  }
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(Set1KeyOfDomCode(std::string("Digit") + c).code, ScanCodeOf(c)) << c;
  EXPECT_EQ(Set1KeyOfDomCode("Pause").code, 0) << "Ctrl-Break reaches nothing";
  EXPECT_EQ(Set1KeyOfDomCode("").code, 0);
  // The right prefix is not enough: exactly one letter may follow "Key".
  EXPECT_EQ(Set1KeyOfDomCode("KeyAA").code, 0);
}

namespace {
constexpr int Height = 480;
using Page = std::vector<std::uint8_t>;

// What a canvas shows after the rectangles were copied onto it from the page.
void Apply(const std::vector<PageRect>& rects, const Page& page, Page& canvas) {
  // Page and canvas share one index, y * ScreenWidth + x, and nothing is clipped, so a rectangle
  // must lie inside both.
  for (const PageRect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        canvas[static_cast<std::size_t>(y * ScreenWidth + x)] = page[static_cast<std::size_t>(y * ScreenWidth + x)];
}

// Overlaps count twice, so an exact area together with the number of rectangles also shows that no
// pixel is sent twice: two of 32x64 must give 4096.
int Area(const std::vector<PageRect>& rects) {
  int area = 0;
  for (const PageRect& r : rects) area += r.w * r.h;
  return area;
}

// Nothing is clipped: the caller keeps x + w within ScreenWidth and y + h within the page.
void Fill(Page& page, int x, int y, int w, int h, std::uint8_t colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) page[static_cast<std::size_t>(j * ScreenWidth + i)] = colour;
}
}  // namespace

TEST(BrowserPageChanges, FirstTheWholePageThenOnlyWhatChanged) {
  PageChanges changes;
  Page page(static_cast<std::size_t>(ScreenWidth * Height), 2);
  std::vector<PageRect> rects = changes.Take(page.data(), Height, 0);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(Area(rects), ScreenWidth * Height);
  EXPECT_TRUE(changes.Take(page.data(), Height, 0).empty()) << "nothing changed";

  page[static_cast<std::size_t>(200 * ScreenWidth + 100)] = 9;  // one pixel: its tile
  rects = changes.Take(page.data(), Height, 0);
  ASSERT_EQ(rects.size(), 1u);
  // The corner is the pixel rounded down to its tile: 100 goes back to 96, and 200 to 192.
  EXPECT_EQ(rects[0].x, 96);
  EXPECT_EQ(rects[0].y, 192);
  EXPECT_EQ(rects[0].w, PageChanges::TileW);
  EXPECT_EQ(rects[0].h, PageChanges::TileH);

  // Two players far apart, each 32x64 on the tiles: two rectangles, each grown downwards.
  Fill(page, 64, 64, 32, 64, 4);
  Fill(page, 448, 320, 32, 64, 5);
  rects = changes.Take(page.data(), Height, 0);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(Area(rects), 2 * 32 * 64);

  // The pixels are the same as in the last call; the changed third argument alone must bring the
  // whole page.
  EXPECT_EQ(Area(changes.Take(page.data(), Height, 3)), ScreenWidth * Height) << "a new background colour";
  EXPECT_EQ(Area(changes.Take(page.data(), 350, 3)), ScreenWidth * 350) << "a new mode";
  // Height and colour stay as in the call before, so only Forget can be the cause of the full page
  // that follows.
  changes.Forget();
  EXPECT_EQ(Area(changes.Take(page.data(), 350, 3)), ScreenWidth * 350) << "a cleared canvas";
}

TEST(BrowserPageChanges, TheRectanglesBringTheCanvasToThePage) {
  // A fixed seed makes each run paint the same blots, so a failing round can be repeated.
  std::mt19937 random(7);
  PageChanges changes;
  Page page(static_cast<std::size_t>(ScreenWidth * Height), 0);
  Page canvas = page;
  // The first Take gives the whole page. It is used up here, before the loop, whose area limit and
  // empty result hold only for later calls.
  Apply(changes.Take(page.data(), Height, 0), page, canvas);
  for (int round = 0; round < 200; ++round) {
    const int blots = static_cast<int>(random() % 4);
    for (int b = 0; b < blots; ++b) {
      const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 70);
      // The modulus keeps the blot inside the page, as Fill needs: with w = 40, x is at most
      // ScreenWidth - 41.
      const int x = static_cast<int>(random() % static_cast<unsigned>(ScreenWidth - w));
      const int y = static_cast<int>(random() % static_cast<unsigned>(Height - h));
      Fill(page, x, y, w, h, static_cast<std::uint8_t>(random() % 16));
    }
    const std::vector<PageRect> rects = changes.Take(page.data(), Height, 0);
    Apply(rects, page, canvas);
    // An assertion, because each round builds on the canvas of the one before: after one mismatch
    // the later rounds would tell nothing.
    ASSERT_EQ(canvas, page) << "round " << round;
    // Each blot touches at most 3x6 tiles: far less than the page is redrawn.
    EXPECT_LE(Area(rects), blots * 3 * 6 * PageChanges::TileW * PageChanges::TileH) << "round " << round;
    // The area limit is already 0 here, but a rectangle without width or height would pass it; the
    // list itself must be empty.
    if (blots == 0) {
      EXPECT_TRUE(rects.empty());
    }
  }
}
