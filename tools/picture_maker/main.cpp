// The picture maker: run by the build, it draws court.scn and dunk.scn into the directory named on
// its command line, with the kernel working on its own pages (no window).
#include <cstdio>
#include <string>

#include "machine/graph.h"
#include "pictures.h"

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
      std::fprintf(stderr, "picture maker: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  CloseGraph();
  return 0;
}
