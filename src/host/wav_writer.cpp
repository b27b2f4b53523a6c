// The WAV rendering of the speaker: the window's square wave, sample for sample.
#include "host/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "machine/printable.h"

namespace {
// The RIFF head takes 12 bytes, the fmt chunk 24 and the data chunk's head 8; the samples follow
// directly. A RIFF size leaves out its own first 8 bytes, hence 36 plus the data.
constexpr std::size_t HeaderBytes = 44;

// Low byte first whatever the machine's own order: 48000 (0xBB80) in 4 bytes becomes 80 BB 00 00.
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
  // Bytes a second, then bytes a sample: 48000 mono samples of 2 bytes make 96000.
  PutLe(&h[28], rate * 2u, 4);
  PutLe(&h[32], 2, 2);
  PutLe(&h[34], 16, 2);
  std::copy_n("data", 4, h.begin() + 36);
  PutLe(&h[40], 0, 4);
  file_.Write(h.data(), h.size());
  return true;
}

// The samples before ms must be rendered while the old frequency is still set. If ms is already
// passed, nothing is rendered and hz starts at the next sample.
void WavWriter::Change(std::uint32_t ms, double hz) {
  if (!file_.IsOpen()) return;
  RenderTo(ms);
  wave_.Set(hz);
}

// Counted from time 0 on each call, so rounding never adds up: at 44100, ms 1 gives 45 samples, 0
// to 44.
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
  std::array<float, 4096> samples{};
  std::array<std::uint8_t, 2 * samples.size()> block{};
  while (written_ < until) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(until - written_, samples.size()));
    wave_.Render(samples.data(), static_cast<int>(count), static_cast<int>(rate_));
    for (std::size_t i = 0; i < count; ++i) {
      const long value = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
      // Through int16_t first, so that a negative sample keeps its two's complement bits: -32767
      // is stored as 01 80.
      PutLe(&block[2 * i], static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    file_.Write(block.data(), 2 * count);
    written_ += count;
  }
}

// The tail is rendered first because both sizes come from written_: one second at 48000 gives
// 96000 data bytes and a RIFF size of 96036.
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
