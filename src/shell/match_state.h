// MatchState: the one record of everything the game's routines share, zero at program start.
// Settings, positions, possession, poses, flags, scores, the computer's steering values,
// statistics and the image handles, in their declared order.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "machine/graph.h"

// An array indexed from 1, as the game counts sides and frames.
template <typename T, std::size_t N>
struct OneBased {
  std::array<T, N> items{};
  T& operator[](int i) { return items[static_cast<std::size_t>(i - 1)]; }
  const T& operator[](int i) const { return items[static_cast<std::size_t>(i - 1)]; }
};

struct ShotCounts {
  std::int16_t Attempts = 0;
  std::int16_t Made = 0;
};

// Side indexes the statistics: 1 the human, 2 the computer.
inline constexpr int SideHuman = 1;
inline constexpr int SideCpu = 2;

struct MatchStateRecord {
  OneBased<ImageHandle, 2> HumanFrame;
  OneBased<ImageHandle, 2> CpuFrame;
  ImageHandle HumanMask;
  ImageHandle HumanUnder;
  ImageHandle CpuMask;
  ImageHandle CpuUnder;
  ImageHandle BallImage;
  ImageHandle BallMask;
  ImageHandle BallUnder;
  std::uint8_t BounceUp = 0;
  std::uint8_t WinnersOuts = 0;
  std::uint8_t SoundOn = 0;
  std::uint8_t JustReset = 0;
  std::uint8_t PushedBack = 0;
  std::uint8_t GameOver = 0;
  std::int16_t PlayTo = 0;
  std::int16_t HumanScore = 0;
  std::int16_t CpuScore = 0;
  std::int16_t BallOffsetX = 0;
  std::int16_t HumanX = 0;
  std::int16_t HumanY = 0;
  std::int16_t BallX = 0;
  std::int16_t BallY = 0;
  std::int16_t CpuX = 0;
  std::int16_t CpuY = 0;
  std::int16_t CpuTargetX = 0;
  std::int16_t CpuTargetY = 0;
  std::int16_t CpuShotBudget = 0;
  std::int16_t CpuStep = 0;
  std::int16_t Speed = 0;
  std::int16_t CpuSkill = 0;
  std::string PlayerName;      // 0 to 255 8-bit characters
  std::uint8_t BallOwner = 0;  // 0 the human has the ball, 1 the computer
  std::uint8_t HumanPose = 0;  // 1 front view, 2 back view
  std::uint8_t CpuPose = 0;
  OneBased<ShotCounts, 2> FieldGoals;
  OneBased<ShotCounts, 2> Threes;
  OneBased<std::int16_t, 2> Steals;
};

// The single global record, owned by the entry.
extern MatchStateRecord MatchState;

// Puts every field back to zero and releases the images; for tests that start from program start.
void ResetMatchStateForTest();
