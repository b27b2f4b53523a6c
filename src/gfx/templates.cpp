// The three built-in 32x64 player templates, kept as pictures: one string per row, one character
// per pixel. Legend: '.' black (0), 's' brown skin (6), '+' white (15), 'X' the shirt colour (-1),
// 'o' the shorts colour (-2). In the mask '.' is the figure's area and '+' the see-through part.
#include <cstddef>
#include <stdexcept>

#include "gfx/sprites.h"

namespace {

using Grid = const char* const[64];

// Turns one legend character into its template byte; anything else is a typing fault in a grid.
constexpr std::int8_t Pixel(char ch) {
  // Every grid character passes through here during constant evaluation, so the bytes are settled
  // before the program runs. A new legend character needs a case here, and if it is another
  // placeholder it also needs a replacement step in BuildSprite, which changes only -1 and -2 and
  // hands every other value to PutPixel as it is.
  switch (ch) {
    // In a frame, 0 adds nothing when DrawSprite ORs it in, so the pixel shows what the mask left:
    // black where the mask cleared the court, the court itself elsewhere. In the mask, 0 is what
    // does the clearing, since a colour ANDed with 0 is 0.
    case '.': return 0;
    case 's': return 6;
    // 15 has all four colour bits set. In the mask it therefore keeps the court pixel under AND: 6
    // & 15 is 6, and ORing a frame's 0 leaves it 6. In a frame the same value paints white.
    case '+': return 15;
    // The two placeholders are negative so that they cannot be mistaken for a colour from 0 to 15;
    // this relies on the template's element being a signed byte. BuildSprite turns -1 into 12 for
    // the human's figures and into 1 for the computer's, so one grid serves both players.
    case 'X': return -1;
    // Handled like the shirt: -2 becomes 5 for the human and 2 for the computer.
    case 'o': return -2;
    // A throw reached while a constexpr variable is being initialised is not a constant
    // expression, so a mistyped character stops the build instead of raising an exception at
    // start-up.
    default: throw std::logic_error("unknown template character");
  }
}

// Converts a grid of 64 rows of 32 characters into the template's bytes, at compile time.
constexpr SpriteTemplate FromGrid(Grid grid) {
  // The zeroes matter for the language more than for the result: before C++20 a constexpr function
  // may not declare an uninitialised variable. Each of the 2048 bytes is overwritten below.
  SpriteTemplate t{};
  // The parameter is really a pointer, because an array parameter decays, so the 64 is not checked
  // here. A grid with more rows is refused at its own declaration; one with fewer is padded with
  // null pointers, and reading through one of those is rejected in constant evaluation.
  for (std::size_t r = 0; r < 64; ++r) {
    for (std::size_t c = 0; c < 32; ++c) {
      // This must come before the conversion and before the next column is read. In a row of 30
      // characters the terminator is met at column 30, and the throw keeps the loop from indexing
      // past the string's end. It also gives a short row its own message rather than the
      // unknown-character one.
      if (grid[r][c] == '\0') throw std::logic_error("template row too short");
      // The layout is row after row, and BuildSprite reads it back with the same formula, so the
      // two must change together. The 'X' at column 12 of row 13 in FrontGrid lands at 12 + 32 *
      // 13 = 428 as -1; the last pixel, column 31 of row 63, lands at 2047, the array's final
      // byte.
      t[c + 32 * r] = Pixel(grid[r][c]);
    }
    // Index 32 can be read because the loop has just found 32 characters that are not the
    // terminator, so at least the terminator follows. Without this test a row with an extra
    // character would be cut off silently and its picture would sit shifted.
    if (grid[r][32] != '\0') throw std::logic_error("template row too long");
  }
  return t;
}

// The player seen from the front: face, arms at the sides, shorts, legs and white shoes.
constexpr Grid FrontGrid = {
    "................................",  // 0
    "................................",  // 1
    "..........ssssssssssss..........",  // 2
    ".........ssssssssssssss.........",  // 3
    ".........ss..ssssss..ss.........",  // 4
    ".........ssssssssssssss.........",  // 5
    ".........ssssss..ssssss.........",  // 6
    ".........ssssssssssssss.........",  // 7
    ".........ssss......ssss.........",  // 8
    ".........ssssss..ssssss.........",  // 9
    "............ssssssss............",  // 10
    ".............ssssss.............",  // 11
    ".............ssssss.............",  // 12
    "............X.ssss.X............",  // 13
    "..........XXXX.ss.XXXX..........",  // 14
    "......XXXXXXXXX..XXXXXXXXX......",  // 15
    ".....XXXXXXXXXXXXXXXXXXXXXX.....",  // 16
    "...XXXXXXXXXXXXXXXXXXXXXXXXXX...",  // 17
    "..XXXXXXXXXXXXXXXXXXXXXXXXXXXX..",  // 18
    ".XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",  // 19
    ".XXXX...XXXXXXXXXXXXXXXX...XXXX.",  // 20
    ".XXXX...XXXXXXXXXXXXXXXX...XXXX.",  // 21
    ".XXXX...XXXXXXXXXXXXXXXX...XXXX.",  // 22
    "........XXXXXXXXXXXXXXXX........",  // 23
    ".sss....XXXXXXXXXXXXXXXX....sss.",  // 24
    ".sss....XXXXXXXXXXXXXXXX....sss.",  // 25
    ".sss....XXXXXXXXXXXXXXXX....sss.",  // 26
    ".sss....XXXXXXXXXXXXXXXX....sss.",  // 27
    ".sss....XXXXXXXXXXXXXXXX....sss.",  // 28
    ".sss....XXXXXXXXXXXXXXXX....sss.",  // 29
    ".sss.....XXXXXXXXXXXXXX.....sss.",  // 30
    ".sss.....XXXXXXXXXXXXXX.....sss.",  // 31
    ".sss.....XXXXXXXXXXXXXX.....sss.",  // 32
    ".ss......XXXXXXXXXXXXXX......ss.",  // 33
    ".........XXXXXXXXXXXXXX.........",  // 34
    "................................",  // 35
    "........oooooooooooooooo........",  // 36
    "........oooooooooooooooo........",  // 37
    ".......oooooooooooooooooo.......",  // 38
    ".......oooooooooooooooooo.......",  // 39
    ".......oooooooo..oooooooo.......",  // 40
    "......oooooooo....oooooooo......",  // 41
    ".....ooooooooo....ooooooooo.....",  // 42
    ".....oooooooo......oooooooo.....",  // 43
    "....ooooooooo......ooooooooo....",  // 44
    "....ooooooooo......ooooooooo....",  // 45
    "...oooooooooo......oooooooooo...",  // 46
    "...ooooooooo........ooooooooo...",  // 47
    "................................",  // 48
    "....ssssss............ssssss....",  // 49
    "...ssssss..............ssssss...",  // 50
    "...sssss................sssss...",  // 51
    "...ssss..................ssss...",  // 52
    "...ssss..................ssss...",  // 53
    "...ssss..................ssss...",  // 54
    "...ssss..................ssss...",  // 55
    "...ssss..................ssss...",  // 56
    "...ssss..................ssss...",  // 57
    "...ssss..................ssss...",  // 58
    "...++++..................++++...",  // 59
    "...++++..................++++...",  // 60
    "................................",  // 61
    "................................",  // 62
    "................................",  // 63
};

// The player seen from behind: black hair, white lettering on the shirt.
constexpr Grid BackGrid = {
    "................................",  // 0
    "................................",  // 1
    "................................",  // 2
    "................................",  // 3
    "................................",  // 4
    "................................",  // 5
    "................................",  // 6
    "................................",  // 7
    "................................",  // 8
    ".........ssss......ssss.........",  // 9
    "............sss..sss............",  // 10
    ".............ssssss.............",  // 11
    "..............ssss..............",  // 12
    "............XX....XX............",  // 13
    "..........XXXXXXXXXXXX..........",  // 14
    "......XXXXXXXXXXXXXXXXXXXX......",  // 15
    ".....XXXXXXXXXXXXXXXXXXXXXX.....",  // 16
    "...XXXXXXXXXXXXXXXXXXXXXXXXXX...",  // 17
    "..XXXXXXXXXXXXXXXXXXXXXXXXXXXX..",  // 18
    ".XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",  // 19
    ".XXXX...XXXXXXXXXXXXXXXX...XXXX.",  // 20
    ".XXXX...XXXXXXXXXXXXXXXX...XXXX.",  // 21
    ".XXXX...XX+++XXXXXXXXXXX...XXXX.",  // 22
    "........XX+XXXXXXXXXXXXX........",  // 23
    ".sss....XX+++X+++XXXXXXX....sss.",  // 24
    ".sss....XXXX+X+XXXXXXXXX....sss.",  // 25
    ".sss....XX+++X+XXX+XX+XX....sss.",  // 26
    ".sss....XXXXXX+XXX++X+XX....sss.",  // 27
    ".sss....XXXXXX+++X+X++XX....sss.",  // 28
    ".sss....XXXXXXXXXX+XX+XX....sss.",  // 29
    ".sss.....XXXXXXXXX+XX+X.....sss.",  // 30
    ".sss.....XXXXXXXXXXXXXX.....sss.",  // 31
    ".sss.....XXXXXXXXXXXXXX.....sss.",  // 32
    ".ss......XXXXXXXXXXXXXX......ss.",  // 33
    ".........XXXXXXXXXXXXXX.........",  // 34
    "................................",  // 35
    "........oooooooooooooooo........",  // 36
    "........oooooooooooooooo........",  // 37
    ".......oooooooooooooooooo.......",  // 38
    ".......oooooooooooooooooo.......",  // 39
    ".......oooooooo..oooooooo.......",  // 40
    "......oooooooo....oooooooo......",  // 41
    ".....ooooooooo....ooooooooo.....",  // 42
    ".....oooooooo......oooooooo.....",  // 43
    "....ooooooooo......ooooooooo....",  // 44
    "....ooooooooo......ooooooooo....",  // 45
    "...oooooooooo......oooooooooo...",  // 46
    "...ooooooooo........ooooooooo...",  // 47
    "................................",  // 48
    "....ssssss............ssssss....",  // 49
    "...ssssss..............ssssss...",  // 50
    "...sssss................sssss...",  // 51
    "...ssss..................ssss...",  // 52
    "...ssss..................ssss...",  // 53
    "...ssss..................ssss...",  // 54
    "...ssss..................ssss...",  // 55
    "...ssss..................ssss...",  // 56
    "...ssss..................ssss...",  // 57
    "...ssss..................ssss...",  // 58
    "...++++..................++++...",  // 59
    "...++++..................++++...",  // 60
    "................................",  // 61
    "................................",  // 62
    "................................",  // 63
};

// The area every player figure covers; shared by both views.
constexpr Grid MaskGrid = {
    "+++++++++++..........+++++++++++",  // 0
    "+++++++++..............+++++++++",  // 1
    "++++++++................++++++++",  // 2
    "+++++++..................+++++++",  // 3
    "+++++++..................+++++++",  // 4
    "+++++++..................+++++++",  // 5
    "+++++++..................+++++++",  // 6
    "+++++++..................+++++++",  // 7
    "++++++++................++++++++",  // 8
    "++++++++................++++++++",  // 9
    "+++++++++..............+++++++++",  // 10
    "++++++++++++........++++++++++++",  // 11
    "++++++++++++........++++++++++++",  // 12
    "++++++++++............++++++++++",  // 13
    "++++++....................++++++",  // 14
    "+++++......................+++++",  // 15
    "+++..........................+++",  // 16
    "++............................++",  // 17
    "+..............................+",  // 18
    "................................",  // 19
    "................................",  // 20
    "......+..................+......",  // 21
    "......+..................+......",  // 22
    ".....++..................++.....",  // 23
    ".....++..................++.....",  // 24
    ".....++..................++.....",  // 25
    ".....++..................++.....",  // 26
    ".....++..................++.....",  // 27
    ".....++..................++.....",  // 28
    ".....++..................++.....",  // 29
    ".....+++................+++.....",  // 30
    ".....+++................+++.....",  // 31
    ".....+++................+++.....",  // 32
    ".....+++................+++.....",  // 33
    "...+++++................+++++...",  // 34
    "+++++++..................+++++++",  // 35
    "+++++++..................+++++++",  // 36
    "+++++++..................+++++++",  // 37
    "++++++....................++++++",  // 38
    "++++++....................++++++",  // 39
    "++++++....................++++++",  // 40
    "+++++..........++..........+++++",  // 41
    "++++...........++...........++++",  // 42
    "++++..........++++..........++++",  // 43
    "+++...........++++...........+++",  // 44
    "+++...........++++...........+++",  // 45
    "++............++++............++",  // 46
    "++...........++++++...........++",  // 47
    "++...........++++++...........++",  // 48
    "+++........++++++++++........+++",  // 49
    "++........++++++++++++........++",  // 50
    "++.......++++++++++++++.......++",  // 51
    "++......++++++++++++++++......++",  // 52
    "++......++++++++++++++++......++",  // 53
    "++......++++++++++++++++......++",  // 54
    "++......++++++++++++++++......++",  // 55
    "++......++++++++++++++++......++",  // 56
    "++......++++++++++++++++......++",  // 57
    "++......++++++++++++++++......++",  // 58
    "++......++++++++++++++++......++",  // 59
    "++......++++++++++++++++......++",  // 60
    "++.....++++++++++++++++++.....++",  // 61
    "++......++++++++++++++++......++",  // 62
    "++......++++++++++++++++......++",  // 63
};

}  // namespace

// Declaring these constexpr is what forces FromGrid to run in the compiler and makes its throws
// into build errors; a plain const could fall back to running it at start-up.
constexpr SpriteTemplate TemplateFrontData = FromGrid(FrontGrid);
constexpr SpriteTemplate TemplateBackData = FromGrid(BackGrid);
// Pixel accepts the whole legend here too, so nothing checks that the mask keeps to '.' and '+'.
// An 's' would AND the court with 6 and let only some of its colour bits through. A frame pixel
// placed where the mask has '+' would be ORed with the court: 1 over 6 shows as 7.
constexpr SpriteTemplate TemplateMaskData = FromGrid(MaskGrid);

// A const at namespace scope is local to its file unless declared extern, as here and in the
// header. The initialiser is a constant, so these arrays are filled before any dynamic
// initialisation and can be read from another file's start-up code.
extern const SpriteTemplate TemplateFront = TemplateFrontData;
extern const SpriteTemplate TemplateBack = TemplateBackData;
// One mask serves the front and back views of both players, so a change to either view's outline
// has to fit within it. BuildSprite gets 0 for both colours with this template, as it has no
// placeholders to replace.
extern const SpriteTemplate TemplateMask = TemplateMaskData;
