// The WAV rendering of the speaker: a square wave whose phase runs on across frequency changes.
#include "host/wav_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "machine/printable.h"

namespace {
constexpr std::int16_t Amplitude = 6000;  // a moderate level, well below full scale
constexpr std::size_t HeaderBytes = 44;

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu);
}
}  // namespace

bool WavWriter::Open(const std::string& path) {
  path_ = path;
  if (!file_.Open(path, "WAV file")) return false;
  const auto rate = static_cast<std::uint32_t>(rate_);
  std::array<std::uint8_t, HeaderBytes> h{};
  std::copy_n("RIFF", 4, h.begin());
  PutLe(&h[4], 36u, 4);  // sizes of an empty file until Close fills them in
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  PutLe(&h[16], 16, 4);
  PutLe(&h[20], 1, 2);  // PCM
  PutLe(&h[22], 1, 2);  // mono
  PutLe(&h[24], rate, 4);
  PutLe(&h[28], rate * 2u, 4);
  PutLe(&h[32], 2, 2);
  PutLe(&h[34], 16, 2);
  std::copy_n("data", 4, h.begin() + 36);
  PutLe(&h[40], 0, 4);
  file_.Write(h.data(), h.size());
  return true;
}

void WavWriter::Change(std::uint32_t ms, double hz) {
  if (!file_.IsOpen()) return;
  RenderTo(ms);
  hz_ = hz;
}

void WavWriter::RenderTo(std::uint32_t ms) {
  // Sample i sounds at game time i / rate: those before ms are the first ceil(ms * rate / 1000).
  std::uint64_t until = (static_cast<std::uint64_t>(ms) * rate_ + 999u) / 1000u;
  if (until > maxSamples_) {
    if (!full_) {
      full_ = true;
      const std::uint64_t seconds = maxSamples_ / rate_;
      std::fprintf(stderr,
                   "rimblaze: WAV file %s stops at the format's 4 GiB limit, after %llu:%02llu:%02llu of game time\n",
                   PrintablePath(path_).c_str(), static_cast<unsigned long long>(seconds / 3600),
                   static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
    }
    until = maxSamples_;
  }
  if (file_.Failed()) {  // reported once already: nothing more to render
    written_ = std::max(written_, until);
    return;
  }
  std::array<std::uint8_t, 8192> block{};
  std::size_t used = 0;
  const double step = hz_ / static_cast<double>(rate_);
  for (; written_ < until; ++written_) {
    std::int16_t value = 0;
    if (hz_ > 0.0) {
      value = phase_ < 0.5 ? Amplitude : static_cast<std::int16_t>(-Amplitude);
      phase_ += step;
      phase_ -= static_cast<double>(static_cast<int>(phase_));
    }
    PutLe(&block[used], static_cast<std::uint16_t>(value), 2);
    used += 2;
    if (used == block.size()) {
      file_.Write(block.data(), used);
      used = 0;
    }
  }
  file_.Write(block.data(), used);
}

bool WavWriter::Close(std::uint32_t endMs) {
  if (!file_.IsOpen()) return !file_.Failed();
  RenderTo(endMs);
  const auto dataBytes = static_cast<std::uint32_t>(written_ * 2u);
  std::uint8_t size[4];
  PutLe(size, 36u + dataBytes, 4);
  file_.WriteAt(4, size, 4);
  PutLe(size, dataBytes, 4);
  file_.WriteAt(40, size, 4);
  return file_.Close();
}
