// The PC speaker: a square wave of 1193181 / (1193181 div hz) Hz until the next Tone or Silence.
#pragma once
#include <cstdint>

// Starts a tone of hz and returns at once; 18 Hz or less changes nothing.
void Tone(std::uint16_t hz);
// Stops the speaker.
void Silence();
// The frequency now sounding in Hz (0 when silent); for the hosts and tests.
double SpeakerHz();
