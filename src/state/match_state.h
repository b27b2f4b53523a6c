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

// How the two sides are numbered, in three ways the game's routines keep apart:
//   - the statistics (FieldGoals, Threes, Steals) are indexed by side: 1 the human, 2 the computer;
//   - BallOwner says who holds the ball: 0 the human, 1 the computer (so the holder's side is BallOwner + 1);
//   - a pose picks a sprite frame of either player: 1 front view, 2 back view.
// Positions are signed 16-bit screen pixels, x to the right and y downwards: a player's is the top-left
// corner of his 32x64 sprite, the ball's the top-left corner of its 20x20 save area. Flags hold 0 or 1.

struct ShotCounts {
  std::int16_t Attempts = 0;  // shots taken
  std::int16_t Made = 0;      // shots that went in
};

// Side indexes the statistics: 1 the human, 2 the computer.
inline constexpr int SideHuman = 1;
inline constexpr int SideCpu = 2;

struct MatchStateRecord {
  // The images, obtained once and kept for the whole run.
  OneBased<ImageHandle, 2> HumanFrame;  // 32x64 sprites: [1] front view, [2] back view; shirt 12, shorts 5
  OneBased<ImageHandle, 2> CpuFrame;    // the same templates; shirt 1, shorts 2
  ImageHandle HumanMask;                // 32x64 AND-mask of the human's sprite
  ImageHandle HumanUnder;               // 32x64 save-under of the human's sprite, taken at the first match
  ImageHandle CpuMask;                  // 32x64 AND-mask of the computer's sprite, the same as the human's
  ImageHandle CpuUnder;                 // 32x64 save-under of the computer's sprite
  ImageHandle BallImage;                // 17x17 ball
  ImageHandle BallMask;                 // 18x17 AND-mask of the ball
  ImageHandle BallUnder;                // 20x20 save-under of the ball
  // Flags, settings and scores.
  std::uint8_t BounceUp = 0;     // flag: 1 the next dribble starts at the owner's y + 45 and rises; 0 from y + 32 down
  std::uint8_t WinnersOuts = 0;  // setting, flag: the side that scores keeps the ball ("Winner's Outs")
  std::uint8_t SoundOn = 0;      // setting, flag: tunes, effects and beeps are played ("Music & Sound")
  std::uint8_t JustReset = 0;    // flag: a shot was resolved this tick and both players stand at their restart spots
  std::uint8_t PushedBack = 0;   // flag: a push-back erased the ball, so the next dribble must not erase it again
  std::uint8_t GameOver = 0;     // flag: the match has ended
  std::int16_t PlayTo = 0;       // setting: the winning score, 2 to 200 (default 21)
  std::int16_t HumanScore = 0;   // points, 0 to PlayTo + 2
  std::int16_t CpuScore = 0;     // points, 0 to PlayTo + 2
  std::int16_t BallOffsetX = 0;  // the ball's x relative to its owner's: Speed + 32 (right) or -Speed - 18 (left)
  // Positions, in pixels (the court's own in play/court_geometry.h).
  std::int16_t HumanX = 0;      // the human's sprite x, FloorLeft + Speed to FloorRight - Speed after his turn
  std::int16_t HumanY = 0;      // the human's sprite y, FloorTop to FloorBottom after his turn
  std::int16_t BallX = 0;       // the dribbled ball's save area, x
  std::int16_t BallY = 0;       // its y, from the owner's y + 32 to y + 45 while dribbled
  std::int16_t CpuX = 0;        // the computer's sprite x, not clamped
  std::int16_t CpuY = 0;        // the computer's sprite y
  std::int16_t CpuTargetX = 0;  // where it heads: (CpuDriveX, FloorTop) with the ball, else the human
  std::int16_t CpuTargetY = 0;  // the y of that target
  // The computer's steering.
  std::int16_t CpuShotBudget = 0;  // pixels the computer may still move with the ball; it shoots below CpuStep
  std::int16_t CpuStep = 0;        // the computer's step this tick, Speed - 2 to Speed pixels
  // Settings.
  std::int16_t Speed = 0;     // pixels per step: 2 "Slow", 4 "Normal" (default), 6 "Fast"
  std::int16_t CpuSkill = 0;  // 1 "Hard", 2 "Medium" (default), 3 "Easy"
  std::string PlayerName;     // the human's name, 0 to 255 8-bit characters; typed: up to 6 capitals
  // Possession and poses.
  std::uint8_t BallOwner = 0;  // 0 the human has the ball, 1 the computer
  std::uint8_t HumanPose = 0;  // the human's frame: 1 front view, 2 back view
  std::uint8_t CpuPose = 0;    // the computer's frame: 1 front view, 2 back view
  // Statistics of the match, by side (1 the human, 2 the computer).
  OneBased<ShotCounts, 2> FieldGoals;  // two-point shots
  OneBased<ShotCounts, 2> Threes;      // three-point shots
  OneBased<std::int16_t, 2> Steals;    // steals by that side
  // The session's mode, chosen on the command line (or the page) before the first match and kept for
  // the whole run: 1 when a second human plays the computer's figure, its places, panel and column.
  std::uint8_t TwoPlayers = 0;
  std::string SecondName;  // the second player's name, kept as PlayerName is; shown where "CPU" stands
};

// The single global record, owned by the entry.
extern MatchStateRecord MatchState;

// The name the computer's side goes by on the scoreboard and the end screens: "CPU", or the second player's.
inline std::string SecondSideName() { return MatchState.TwoPlayers != 0 ? MatchState.SecondName : "CPU"; }

// Puts every field back to zero and releases the images; for tests that start from program start.
void ResetMatchStateForTest();
