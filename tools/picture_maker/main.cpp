// The picture maker: run by the build, it draws court.scn and dunk.scn, the icons (icons/SxS/rimblaze.png
// for every size the desktop asks for, the small ones drawn for their size; web/icon-*.png for the
// browser version's manifest; icons/rimblaze.ico for the Windows program) and the window icon's source
// (generated/window_icon.cpp) into the directory named on its command line, with the kernel working on its own pages
// (no window).
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/png_capture.h"
#include "machine/graph.h"
#include "pictures.h"

namespace {
// The sizes the desktop asks for, from the build (RIMBLAZE_ICON_SIZES in CMakeLists.txt).
constexpr int IconSizes[] = {RIMBLAZE_ICON_SIZES};

bool Fail(const std::string& what) {
  std::fprintf(stderr, "picture maker: cannot write %s\n", what.c_str());
  return false;
}

bool WriteIcons(const std::string& dir) {
  const std::vector<std::uint32_t> icon = DrawIcon();
  for (const int size : IconSizes) {
    const std::string folder = dir + "/icons/" + std::to_string(size) + "x" + std::to_string(size);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/rimblaze.png";
    const std::vector<std::uint32_t> pixels = DrawnSmall(size) ? DrawSmallIcon(size) : ScaleIcon(icon, size);
    if (!WriteArgbPng(path, size, size, pixels.data())) return Fail(path);
  }
  std::error_code ec;
  // The browser version's icons: 192 and 512 as drawn, and one the phone may cut to any shape.
  std::filesystem::create_directories(dir + "/web", ec);
  for (const int size : {192, 512}) {
    const std::string path = dir + "/web/icon-" + std::to_string(size) + ".png";
    if (!WriteArgbPng(path, size, size, ScaleIcon(icon, size).data())) return Fail(path);
  }
  const std::string maskable = dir + "/web/icon-maskable-512.png";
  if (!WriteArgbPng(maskable, 512, 512, MaskableIcon(icon, 512).data())) return Fail(maskable);
  // The Windows program's icon, from the icons drawn above at the sizes Windows shows.
  std::vector<std::pair<int, std::string>> windowsSizes;
  for (const int size : {16, 32, 48, 256})
    windowsSizes.emplace_back(size,
                              dir + "/icons/" + std::to_string(size) + "x" + std::to_string(size) + "/rimblaze.png");
  const std::string ico = dir + "/icons/rimblaze.ico";
  if (!WriteIcoFile(ico, windowsSizes)) return Fail(ico);
  std::filesystem::create_directories(dir + "/generated", ec);
  const std::string source = dir + "/generated/window_icon.cpp";
  if (!WriteWindowIconSource(source, icon)) return Fail(source);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::int16_t driver = DriverVga, mode = ModeVgaHi;
  SetDetectedAdapter(DriverVga);
  InitGraph(driver, mode, "");
  if (GraphResult() != 0) {
    std::fprintf(stderr, "picture maker: cannot enter graphics mode\n");
    return 1;
  }
  SetGraphMode(ModeVgaHi);
  struct Job {
    const char* name;
    void (*draw)();
  };
  for (const Job& job : {Job{"court.scn", DrawCourtPicture}, Job{"dunk.scn", DrawDunkPicture}}) {
    SetGraphMode(ModeVgaHi);
    job.draw();
    SetActivePage(0);
    const std::string path = dir + "/" + job.name;
    if (!WriteScreenPicture(path)) {
      Fail(path);
      return 1;
    }
  }
  if (!WriteIcons(dir)) return 1;
  CloseGraph();
  return 0;
}
