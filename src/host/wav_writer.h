// The speaker rendered into a 16-bit mono WAV file on the game clock, as the game runs: each change of
// frequency renders the samples before it, so the file's sound is exact however long the session, and
// memory stays flat. The samples are those of the window's own square wave (band-limited edges, the
// soft start and stop, the volume), so the file sounds like the game. The format counts its bytes in
// 32 bits: at 4 GiB the file stops, valid up to there.
#pragma once
#include <cstdint>
#include <string>

#include "host/square_wave.h"
#include "machine/output_file.h"

// The rate the window asks of the sound card, and so of a WAV made without one.
inline constexpr int SpeakerRate = 48000;

class WavWriter {
 public:
  // The largest data part the format's 32-bit sizes allow (the RIFF size counts 36 bytes more), whole samples.
  static constexpr std::uint64_t MaxDataBytes = (0xFFFFFFFFull - 36u) & ~std::uint64_t{1};

  explicit WavWriter(int sampleRate = SpeakerRate, std::uint64_t maxDataBytes = MaxDataBytes)
      : rate_(static_cast<std::uint64_t>(sampleRate)), maxSamples_(maxDataBytes / 2u) {}
  // The loudness, 0 to 100, as the window's speaker is set.
  void SetVolume(int percent) { wave_.SetVolume(percent); }
  // Creates the file and writes its header (sizes filled in at Close); false when it cannot be created.
  bool Open(const std::string& path);
  // "cannot create WAV file FILE: reason".
  std::string OpenError() const { return file_.OpenError(); }
  bool IsOpen() const { return file_.IsOpen(); }
  // The speaker sounds hz (0: silence) from game time ms on; the samples before ms are written now.
  void Change(std::uint32_t ms, double hz);
  // Writes the samples up to game time endMs, fills in the sizes and closes; false when a write failed.
  bool Close(std::uint32_t endMs);

 private:
  void RenderTo(std::uint32_t ms);

  OutputFile file_;
  std::string path_;
  std::uint64_t rate_;
  std::uint64_t maxSamples_;
  std::uint64_t written_ = 0;  // samples in the file so far
  SquareWave wave_;
  bool full_ = false;
};
