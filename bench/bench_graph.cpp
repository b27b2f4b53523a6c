// Speeds of the kernel's hot paths: pasting a 20x20 image in each operation (the ball and its
// mask every tick), capturing 20x20 (the ball's save-under), and turning a whole page into colours.
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/graph.h"

namespace {

ImageHandle Ball() {
  SetGraphMode(ModeVgaHi);
  for (std::int16_t y = 0; y < 20; ++y)
    for (std::int16_t x = 0; x < 20; ++x) PutPixel(x, y, static_cast<std::int16_t>((x + y) & 15));
  ImageHandle image(ImageSize(0, 0, 19, 19));
  GetImage(0, 0, 19, 19, image);
  return image;
}

void BM_PutImage20x20(benchmark::State& state) {
  const ImageHandle image = Ball();
  const auto op = static_cast<std::int16_t>(state.range(0));
  std::int16_t x = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PutImage(x, 200, image, op));
    x = static_cast<std::int16_t>(x == 400 ? 100 : x + 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutImage20x20)->Arg(CopyPut)->Arg(XORPut)->Arg(OrPut)->Arg(AndPut)->ArgName("op");

void BM_GetImage20x20(benchmark::State& state) {
  ImageHandle image = Ball();
  std::int16_t x = 100;
  for (auto _ : state) {
    GetImage(x, 200, static_cast<std::int16_t>(x + 19), 219, image);
    x = static_cast<std::int16_t>(x == 400 ? 100 : x + 1);
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GetImage20x20);

void BM_VisiblePageToArgb(benchmark::State& state) {
  Ball();
  std::vector<std::uint32_t> argb(ScreenWidth * PageRows);
  for (auto _ : state) {
    VisiblePageToArgb(argb.data());
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ScreenWidth * ScreenHeight());
}
BENCHMARK(BM_VisiblePageToArgb)->Unit(benchmark::kMicrosecond);

}  // namespace
