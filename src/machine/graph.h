// The graphics kernel: two pages of 640-wide sixteen-colour pixels, the drawing
// primitives, image capture and paste, and the bitmap and stroked fonts.
// Game code draws only through these calls; the host shows the visible page.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// An owned buffer holding one captured screen rectangle.
// Layout (shared with the picture files):
//   bytes 0-1  width - 1, unsigned 16-bit, least significant byte first
//   bytes 2-3  height - 1, unsigned 16-bit, least significant byte first
//   bytes 4..  width * height pixels, one byte each (0 to 15), row by row from the top
// So ImageSize is 4 + width * height; a full-width 64-line strip takes 40964 bytes.
using ImageHandle = std::vector<std::uint8_t>;

// Raster operations of PutImage.
enum PutOp : std::int16_t { CopyPut = 0, XORPut = 1, OrPut = 2, AndPut = 3 };

// Adapter codes DetectGraph reports and the modes the game picks.
inline constexpr std::int16_t GrNotDetected = -2;
inline constexpr std::int16_t GrInitFailed = -1;  // GraphResult when the display cannot be opened
inline constexpr std::int16_t DriverEga = 3, DriverEga64 = 4, DriverVga = 9;
inline constexpr std::int16_t ModeEgaHi = 1;  // 640x350
inline constexpr std::int16_t ModeEgaLo = 0;  // 640x200
inline constexpr std::int16_t ModeVgaHi = 2;  // 640x480

// The sixteen colours of the palette, by the names the game's pictures and texts are drawn in.
namespace Colour {
inline constexpr std::int16_t Black = 0;
inline constexpr std::int16_t Blue = 1;
inline constexpr std::int16_t Green = 2;
inline constexpr std::int16_t Cyan = 3;
inline constexpr std::int16_t Red = 4;
inline constexpr std::int16_t Magenta = 5;
inline constexpr std::int16_t Brown = 6;
inline constexpr std::int16_t LightGrey = 7;
inline constexpr std::int16_t DarkGrey = 8;
inline constexpr std::int16_t LightBlue = 9;
inline constexpr std::int16_t LightGreen = 10;
inline constexpr std::int16_t LightCyan = 11;
inline constexpr std::int16_t LightRed = 12;
inline constexpr std::int16_t LightMagenta = 13;
inline constexpr std::int16_t Yellow = 14;
inline constexpr std::int16_t White = 15;
}  // namespace Colour

// Text justification of SetTextJustify: horizontal Left, Centre or Right; vertical Bottom, Centre or Top.
namespace Justify {
inline constexpr std::int16_t Left = 0, Centre = 1, Right = 2;
inline constexpr std::int16_t Bottom = 0, Top = 2;
}  // namespace Justify

// The fill pattern of SetFillStyle that the game uses: every pixel in the fill colour.
inline constexpr std::int16_t SolidFill = 1;

struct ViewPortType {
  std::int16_t x1, y1, x2, y2;
  bool clip;
};

// Which adapter DetectGraph reports: 9 VGA (the default), 3 EGA, or GrNotDetected. Set by the shell from --adapter.
void SetDetectedAdapter(std::int16_t driver);
// Reports the adapter and its best mode; called once at start-up.
void DetectGraph(std::int16_t& driver, std::int16_t& mode);
// Opens the display through the host and enters the mode; GraphResult tells whether it worked.
void InitGraph(std::int16_t& driver, std::int16_t& mode, const std::string& path);
// 0 after a successful InitGraph, negative otherwise.
std::int16_t GraphResult();
// Enters a mode: clears both pages and puts every drawing setting back to its default.
void SetGraphMode(std::int16_t mode);
// Leaves graphics mode (closes the display); harmless when not in graphics mode.
void CloseGraph();
// True between a successful InitGraph and CloseGraph.
bool InGraphicsMode();

std::int16_t GetMaxX();                    // 639
std::int16_t GetMaxY();                    // 479, 349 or 199 by mode
void GetViewSettings(ViewPortType& view);  // the full-screen viewport

void SetVisualPage(std::int16_t page);  // the page shown, 0 or 1
void SetActivePage(std::int16_t page);  // the page drawn on, 0 or 1

void ClearDevice();                                            // active page to pixel value 0
void SetBkColor(std::int16_t colour);                          // colour shown for pixel value 0
void SetColor(std::int16_t colour);                            // drawing colour; only the low four bits count
void SetFillStyle(std::int16_t pattern, std::int16_t colour);  // pattern 1 solid
void SetLineStyle(std::int16_t style, std::uint16_t pattern, std::int16_t thickness);  // thickness 1 or 3

void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void Bar3D(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t depth, bool top);
void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void Circle(std::int16_t x, std::int16_t y, std::uint16_t radius);
void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour);
std::uint16_t GetPixel(std::int16_t x, std::int16_t y);  // 0 outside the page

// Bytes needed to capture the rectangle, corners included.
std::uint32_t ImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Captures the rectangle into buffer (at least ImageSize bytes); pixels outside the page are stored as 0.
void GetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::span<std::uint8_t> buffer);
// Pastes an image with its top-left at (x, y). Rows below the last screen row are left out; an image that
// would pass the right edge, or starts left of x 0 or above y 0, is not drawn. A buffer whose header
// disagrees with its size is refused (returns false); otherwise returns true.
bool PutImage(std::int16_t x, std::int16_t y, std::span<const std::uint8_t> buffer, std::int16_t op);
// True when the buffer holds a whole image as its header describes (size = 4 + width * height).
bool ImageIsValid(std::span<const std::uint8_t> buffer);

// Fonts: 0 the 8x8 bitmap font, 1 triplex, 2 small, 3 sans serif, 7 triplex script, 8 complex, 9 european.
void SetTextStyle(std::int16_t font, std::int16_t direction, std::uint16_t size);
void SetUserCharSize(std::uint16_t multX, std::uint16_t divX, std::uint16_t multY, std::uint16_t divY);
void SetTextJustify(std::int16_t horiz,
                    std::int16_t vert);  // horiz 0 left 1 centre 2 right; vert 0 bottom 1 centre 2 top
void OutTextXY(std::int16_t x, std::int16_t y, const std::string& text);
std::int16_t TextHeight(const std::string& text);
std::int16_t TextWidth(const std::string& text);

// --- For the hosts, the capture and the tests ---
inline constexpr int ScreenWidth = 640;
inline constexpr int PageRows = 480;  // every page is stored 480 rows high; the mode shows GetMaxY + 1 of them
// Pixels of a page (0 or 1), ScreenWidth * PageRows bytes, row by row.
const std::uint8_t* PagePixels(int page);
int VisualPage();
int ActivePage();
int ScreenHeight();      // GetMaxY + 1
std::uint8_t BkColor();  // the colour shown for pixel value 0
// A count that moves whenever a page, the page shown or the background colour may have changed.
std::uint32_t PageChangeCount();
std::uint32_t PaletteRgb(int colour);  // 0x00RRGGBB of the default sixteen-colour palette
// The colour each pixel value of the visible page shows, 0xAARRGGBB: the palette, with value 0 showing
// the background colour. What every host shows and the capture writes; asked for at each showing.
std::array<std::uint32_t, 16> ShownColours();
// Converts the visible page to 0xAARRGGBB pixels (ScreenWidth * ScreenHeight of them) through the palette.
void VisiblePageToArgb(std::uint32_t* out);
