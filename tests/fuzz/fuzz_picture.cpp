// libFuzzer target for the screen-picture reader: whatever bytes a picture file holds, the reader
// either paints it or ends in the run-time stop, and never reads or writes outside a buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/screen_picture.h"
#include "machine/graph.h"
#include "machine/runtime.h"

namespace {
std::string picturePath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The kernel draws on its own pages when no host is set.
  SetDetectedAdapter(DriverVga);
  std::int16_t driver = DriverVga, mode = ModeVgaHi;
  InitGraph(driver, mode, "");
  SetGraphMode(ModeVgaHi);
  picturePath = "/tmp/rimblaze_fuzz_" + std::to_string(getpid()) + ".scn";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(picturePath.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;
  try {
    LoadScreenPicture(picturePath);
  } catch (const ProgramHalt&) {
    // A bad file ends in the run-time stop; that is the reader's answer, not a fault.
  }
  return 0;
}
