// Converts the bitmap console font (PSF1, gzip) and six Hershey stroked fonts (.jhf) into C++
// tables at build time. Usage: fontgen OUT.cpp FONT.psf.gz TRIPLEX SMALL SANS SCRIPT COMPLEX EUROPEAN
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The Unicode character each byte value shows on the PC (code page 437).
constexpr std::array<std::uint16_t, 256> Cp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "fontgen: " << why << "\n";
  std::exit(1);
}

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) Fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> chunk{};
  for (;;) {
    const int got = gzread(in, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) Fail("cannot read " + path);
    if (got == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  gzclose(in);
  return data;
}

// The 256 glyphs of an 8x8 PSF1 font, arranged by code page 437 through the font's Unicode table.
std::array<std::array<std::uint8_t, 8>, 256> LoadPsf(const std::string& path) {
  const std::vector<std::uint8_t> psf = ReadGzip(path);
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) Fail(path + " is not a PSF1 font");
  const int mode = psf[2];
  const int height = psf[3];
  if (height != 8) Fail(path + " does not hold 8x8 glyphs");
  const std::size_t glyphCount = (mode & 1) ? 512 : 256;
  const std::size_t glyphEnd = 4 + glyphCount * 8;
  if (psf.size() < glyphEnd) Fail(path + " is cut short");
  std::map<std::uint16_t, std::size_t> glyphOf;
  if (mode & 2) {
    std::size_t at = glyphEnd;
    for (std::size_t g = 0; g < glyphCount && at + 1 < psf.size(); ++g) {
      bool inSequence = false;
      for (; at + 1 < psf.size(); at += 2) {
        const std::uint16_t u = static_cast<std::uint16_t>(psf[at] | (psf[at + 1] << 8));
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) inSequence = true;
        if (!inSequence && u != 0xFFFE) glyphOf.emplace(u, g);
      }
      at += 2;
    }
  } else {
    for (std::size_t g = 0; g < 256; ++g) glyphOf.emplace(Cp437[g], g);
  }
  std::array<std::array<std::uint8_t, 8>, 256> out{};
  for (std::size_t b = 0; b < 256; ++b) {
    auto found = glyphOf.find(Cp437[b]);
    if (found == glyphOf.end() && b != 0) found = glyphOf.find(u'?');
    if (found == glyphOf.end() || b == 0) continue;  // byte 0 and missing glyphs stay blank
    for (std::size_t r = 0; r < 8; ++r) out[b][r] = psf[4 + found->second * 8 + r];
  }
  return out;
}

struct Glyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> points;  // x == -128 lifts the pen
};

// A glyph whose advance is empty although it has ink (the triplex J in the distributed file) would
// be overprinted by its neighbour; it gets the width of its ink and a small margin instead.
void RepairAdvance(Glyph& g) {
  if (g.right > g.left) return;
  int lo = 127, hi = -127;
  for (const auto& [x, y] : g.points) {
    if (x == -128) continue;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  if (lo > hi) return;
  g.left = lo - 2;
  g.right = hi + 2;
}

// The 95 printable glyphs of a Hershey .jhf file; a glyph may run over several lines.
std::vector<Glyph> LoadJhf(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Glyph> glyphs;
  std::size_t at = 0;
  auto skipNewlines = [&] {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
  };
  while (true) {
    skipNewlines();
    if (at + 8 > text.size()) break;
    const int count = std::stoi(text.substr(at + 5, 3));
    at += 8;
    Glyph g;
    for (int i = 0; i < count; ++i) {
      skipNewlines();
      if (at + 2 > text.size()) Fail(path + " is cut short");
      const int x = text[at] - 'R';
      const int y = text[at + 1] - 'R';
      at += 2;
      if (i == 0) {
        g.left = x;
        g.right = y;
      } else if (text[at - 2] == ' ' && text[at - 1] == 'R') {
        g.points.emplace_back(-128, 0);
      } else {
        g.points.emplace_back(x, y);
      }
    }
    while (at < text.size() && text[at] != '\n') ++at;
    RepairAdvance(g);
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() < 95) Fail(path + " holds fewer than 95 glyphs");
  glyphs.resize(95);
  return glyphs;
}

void WriteStrokeFont(std::ostream& out, int index, const std::vector<Glyph>& glyphs) {
  out << "const StrokePoint Points" << index << "[] = {";
  int column = 0;
  for (const Glyph& g : glyphs) {
    for (const auto& [x, y] : g.points) {
      out << (column++ % 12 == 0 ? "\n    " : " ") << "{" << x << ", " << y << "},";
    }
  }
  out << "\n    {0, 0}};\n";
  out << "const StrokeGlyph Glyphs" << index << "[] = {";
  std::size_t first = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    out << (i % 6 == 0 ? "\n    " : " ") << "{" << g.left << ", " << g.right << ", " << first << ", " << g.points.size()
        << "},";
    first += g.points.size();
  }
  out << "};\n";
}

// Top and bottom of the capital M, which TextHeight and the vertical placement measure.
std::pair<int, int> CapExtent(const Glyph& m) {
  int top = 127, bottom = -127;
  for (const auto& [x, y] : m.points) {
    if (x == -128) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return {top, bottom};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) Fail("usage: fontgen OUT.cpp FONT.psf.gz TRIPLEX SMALL SANS SCRIPT COMPLEX EUROPEAN");
  const auto bitmap = LoadPsf(argv[2]);
  std::vector<std::vector<Glyph>> fonts;
  for (int i = 3; i < 9; ++i) fonts.push_back(LoadJhf(argv[i]));

  std::ostringstream out;
  out << "// Generated by tools/fontgen from " << argv[2] << " and the Hershey fonts; do not edit.\n"
      << "#include \"machine/font_data.h\"\n\nnamespace font_data {\n\n";
  out << "const std::uint8_t Bitmap8x8[256][8] = {";
  for (std::size_t b = 0; b < 256; ++b) {
    out << (b % 4 == 0 ? "\n    " : " ") << "{";
    for (std::size_t r = 0; r < 8; ++r) out << (r ? ", " : "") << int(bitmap[b][r]);
    out << "},";
  }
  out << "};\n\nnamespace {\n";
  for (std::size_t i = 0; i < fonts.size(); ++i) WriteStrokeFont(out, static_cast<int>(i), fonts[i]);
  out << "}  // namespace\n\nconst StrokeFont StrokeFonts[StrokeFontCount] = {\n";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const auto [top, bottom] = CapExtent(fonts[i]['M' - 32]);
    out << "    {Glyphs" << i << ", Points" << i << ", " << top << ", " << bottom << "},\n";
  }
  out << "};\n\n}  // namespace font_data\n";

  std::ofstream file(argv[1]);
  file << out.str();
  if (!file) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
