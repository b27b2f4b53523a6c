// The screen-picture reader: a full-screen picture stored as captured strips, painted from the top
// down. Only one strip is held at a time, in a buffer of exactly its byte count.
#include "gfx/screen_picture.h"

#include <cstdint>
#include <new>

#include "machine/files.h"
#include "machine/game_files.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/runtime.h"

namespace {

// A little-endian 16-bit word from its two bytes.
std::uint16_t Word(const std::uint8_t (&bytes)[2]) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

void LoadScreenPicture(const std::string& fileName) {
  // The working folder first, then the data folders; a picture found nowhere is named as it was asked for.
  const std::string path = PicturePath(fileName);
  BinaryFile file(path);
  // The two header words are read whole and not used.
  std::uint8_t word[2] = {0, 0};
  file.ReadExactly(word, 2);
  file.ReadExactly(word, 2);

  std::int16_t y = 0;
  int record = 0;
  do {
    // A size word of which only one byte is left is ignored: nothing more is painted.
    if (file.Read(word, 2) != 2) break;
    const std::uint16_t n = Word(word);
    ImageHandle strip;
    try {
      strip.assign(n, 0);
    } catch (const std::bad_alloc&) {
      RunError(ErrOutOfMemory, "cannot load " + path, RunErrorText(ErrOutOfMemory));
    }
    file.ReadExactly(strip.data(), strip.size());
    // A record whose count disagrees with its image's own header would make the paste read past the
    // strip, so it stops the program like any other bad file.
    if (!ImageIsValid(strip)) {
      RunError(ErrInvalidFile, "cannot load " + path,
               "record " + IntToStr(record) + " of " + IntToStr(n) + " bytes is not a whole image");
    }
    PutImage(0, y, strip, CopyPut);
    y = I16(y + 64);
    ++record;
  } while (!file.Eof());
}
