// The WAV rendering of the speaker: a square wave whose phase runs on across frequency changes.
#include "host/wav_writer.h"

#include <cstdio>

namespace {
constexpr std::int16_t Amplitude = 6000;  // a moderate level, well below full scale

void PutLe(std::FILE* f, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFFu), f);
}
}  // namespace

bool WriteSpeakerWav(const std::string& path, const std::vector<SpeakerChange>& changes, std::uint32_t endMs,
                     int sampleRate) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const auto rate = static_cast<std::uint64_t>(sampleRate);
  const auto samples = static_cast<std::uint32_t>(static_cast<std::uint64_t>(endMs) * rate / 1000u);
  const std::uint32_t dataBytes = samples * 2u;
  std::fputs("RIFF", f);
  PutLe(f, 36u + dataBytes, 4);
  std::fputs("WAVEfmt ", f);
  PutLe(f, 16, 4);
  PutLe(f, 1, 2);  // PCM
  PutLe(f, 1, 2);  // mono
  PutLe(f, static_cast<std::uint32_t>(sampleRate), 4);
  PutLe(f, static_cast<std::uint32_t>(sampleRate) * 2u, 4);
  PutLe(f, 2, 2);
  PutLe(f, 16, 2);
  std::fputs("data", f);
  PutLe(f, dataBytes, 4);

  std::size_t next = 0;
  double hz = 0.0;
  double phase = 0.0;  // in cycles, 0 .. 1
  for (std::uint32_t i = 0; i < samples; ++i) {
    const std::uint64_t ms = static_cast<std::uint64_t>(i) * 1000u / rate;
    while (next < changes.size() && changes[next].ms <= ms) hz = changes[next++].hz;
    std::int16_t value = 0;
    if (hz > 0.0) {
      value = phase < 0.5 ? Amplitude : static_cast<std::int16_t>(-Amplitude);
      phase += hz / static_cast<double>(sampleRate);
      phase -= static_cast<double>(static_cast<int>(phase));
    }
    PutLe(f, static_cast<std::uint16_t>(value), 2);
  }
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}
