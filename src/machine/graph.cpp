// The graphics kernel's mode, pages and settings: adapter detection, entering and leaving graphics
// mode, the two pages, and the accessors the hosts and the capture read.
#include "machine/graph.h"

#include <cstring>

#include "machine/graph_state.h"
#include "machine/host.h"

namespace graph_kernel {
Kernel& K() {
  static Kernel kernel;
  return kernel;
}
}  // namespace graph_kernel

using graph_kernel::K;
using graph_kernel::Kernel;

namespace {
constexpr std::int16_t GrInvalidMode = -10;

// Rows shown by a mode, 0 for a mode the adapter cannot show.
int RowsOfMode(std::int16_t mode) {
  switch (mode) {
    case ModeVgaHi: return 480;
    case ModeEgaHi: return 350;
    case ModeEgaLo: return 200;
    default: return 0;
  }
}
}  // namespace

void SetDetectedAdapter(std::int16_t driver) { K().detected = driver; }

void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
  driver = K().detected;
  if (driver == DriverVga) {
    mode = ModeVgaHi;
  } else if (driver == DriverEga || driver == DriverEga64) {
    mode = ModeEgaHi;
  } else {
    driver = GrNotDetected;
    mode = 0;
  }
}

void InitGraph(std::int16_t& driver, std::int16_t& mode, const std::string& /*path: drivers are built in*/) {
  Kernel& k = K();
  if (driver == 0) DetectGraph(driver, mode);  // 0 asks for detection, as the original kernel allowed
  const bool known = driver == DriverVga || driver == DriverEga || driver == DriverEga64;
  if (!known) {
    k.result = GrNotDetected;
    return;
  }
  const int rows = RowsOfMode(mode);
  if (rows == 0 || (driver != DriverVga && mode == ModeVgaHi)) {
    k.result = GrInvalidMode;
    return;
  }
  if (Host* host = CurrentHost(); host != nullptr && !host->OpenDisplay(rows)) {
    k.result = GrInitFailed;
    return;
  }
  k.inGraphics = true;
  SetGraphMode(mode);
  k.result = 0;
}

std::int16_t GraphResult() { return K().result; }

void SetGraphMode(std::int16_t mode) {
  Kernel& k = K();
  const int rows = RowsOfMode(mode);
  if (rows == 0) {
    k.result = GrInvalidMode;
    return;
  }
  k.mode = mode;
  k.rows = rows;
  std::memset(k.pages, 0, sizeof k.pages);
  ++k.changes;
  k.activePage = 0;
  k.visualPage = 0;
  k.s = graph_kernel::DrawSettings{};
  k.result = 0;
}

void CloseGraph() {
  Kernel& k = K();
  if (!k.inGraphics) return;
  k.inGraphics = false;
  if (Host* host = CurrentHost()) host->CloseDisplay();
}

bool InGraphicsMode() { return K().inGraphics; }

std::int16_t GetMaxX() { return ScreenWidth - 1; }
std::int16_t GetMaxY() { return static_cast<std::int16_t>(K().rows - 1); }

void GetViewSettings(ViewPortType& view) { view = ViewPortType{0, 0, GetMaxX(), GetMaxY(), true}; }

// Pages other than 0 and 1 do not exist; a request for one is ignored.
void SetVisualPage(std::int16_t page) {
  if (page == 0 || page == 1) K().visualPage = page;
  ++K().changes;
}
void SetActivePage(std::int16_t page) {
  if (page == 0 || page == 1) K().activePage = page;
}

void ClearDevice() {
  Kernel& k = K();
  std::memset(k.pages[k.activePage], 0, sizeof k.pages[0]);
  ++k.changes;
}

void SetBkColor(std::int16_t colour) {
  K().s.bkColour = static_cast<std::uint8_t>(colour & 15);
  ++K().changes;
}
void SetColor(std::int16_t colour) { K().s.colour = static_cast<std::uint8_t>(colour & 15); }

void SetFillStyle(std::int16_t pattern, std::int16_t colour) {
  K().s.fillPattern = pattern;
  K().s.fillColour = static_cast<std::uint8_t>(colour & 15);
}

// Only solid lines exist; the style and pattern are accepted and ignored.
void SetLineStyle(std::int16_t /*style*/, std::uint16_t /*pattern*/, std::int16_t thickness) {
  K().s.lineThickness = thickness >= 3 ? 3 : 1;
}

const std::uint8_t* PagePixels(int page) { return K().pages[page == 1 ? 1 : 0]; }
int VisualPage() { return K().visualPage; }
int ActivePage() { return K().activePage; }
int ScreenHeight() { return K().rows; }
std::uint8_t BkColor() { return K().s.bkColour; }
std::uint32_t PageChangeCount() { return K().changes; }
