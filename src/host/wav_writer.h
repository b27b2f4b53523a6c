// Renders the speaker's life (a list of frequency changes on the game clock) as 16-bit mono WAV.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SpeakerChange {
  std::uint32_t ms;  // game time of the change
  double hz;         // 0 for silence
};

// Writes the square waves from time 0 to endMs at sampleRate; false when the file cannot be written.
bool WriteSpeakerWav(const std::string& path, const std::vector<SpeakerChange>& changes, std::uint32_t endMs,
                     int sampleRate = 44100);
