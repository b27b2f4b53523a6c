// The online game's packet: what one side tells the other inside the relay's data frame. Every packet
// carries the session, the side, a sequence number and the clock-sync stamps; a hello carries the
// session's terms, a play packet the watermark, the keys not yet acknowledged, the acknowledgement and
// the latest state checks. Written and read field by field, bounded, anything malformed refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/key_event.h"

namespace net {

inline constexpr std::size_t MaxPacketBytes = 1200;  // what the relay forwards in one frame
inline constexpr std::size_t MaxKeysPerPacket = 100;
inline constexpr std::size_t MaxChecksPerPacket = 8;
inline constexpr std::size_t MaxTextBytes = 64;  // a build id or a name on the wire

// Why a side holds the game (its pause, its help, its window away), told to the other.
enum class HoldReason : std::uint8_t { None = 0, Paused = 1, Help = 2, Away = 3 };

// One key event as it crosses: a press, a release or a typed character at a game millisecond.
struct WireKey {
  std::uint32_t ms = 0;
  ScriptEvent::Kind kind = ScriptEvent::Kind::Press;  // Press, Release or Char only
  std::uint8_t code = 0;
  bool extended = false;
  bool typesUsChar = true;
  std::uint8_t ch = 0;
  bool operator==(const WireKey&) const = default;
};

// A state check: a hash of the game at the first clock step on or after a check point.
struct StateCheck {
  std::uint32_t ms = 0;
  std::uint32_t hash = 0;
  bool operator==(const StateCheck&) const = default;
};

// The terms a side offers before the first key (the host's seed, mode and delay count; the joiner's
// are its build and name alone).
struct Hello {
  std::uint32_t seed = 0;
  std::uint8_t adapter = 0;     // 0 vga, 1 ega, 2 none
  std::uint16_t helloSeen = 0;  // how many of the other side's hellos arrived (the loss)
  std::uint16_t delayMs = 0;    // the host's chosen input delay, 0 while it still measures
  std::uint16_t startInMs = 0;  // with a delay: the game starts this long after this packet was sent
  std::string build;
  std::string name;
  bool operator==(const Hello&) const = default;
};

// What a side says at each step of play.
struct Play {
  std::uint32_t gameMs = 0;     // the sender's game clock as it sent
  std::uint32_t watermark = 0;  // the sender's keys are complete up to this game ms
  std::uint32_t ack = 0;        // how many of the receiver's keys the sender holds
  std::uint32_t firstKey = 0;   // the index of keys[0] among all the sender's keys
  std::vector<WireKey> keys;
  std::vector<StateCheck> checks;
  // The host's input delay from a point on: nextDelayMs for the keys after the end of point number
  // nextDelayPoint (the shots of the session counted from 1); 0 while none is asked for.
  std::uint16_t nextDelayMs = 0;
  std::uint16_t nextDelayPoint = 0;
  bool operator==(const Play&) const = default;
};

enum class PacketType : std::uint8_t { Hello = 1, Play = 2, Bye = 3 };

// Flags every packet may carry.
inline constexpr std::uint8_t FlagApart = 1;    // the sender found the two games apart and stops
inline constexpr std::uint8_t FlagLeaving = 2;  // the sender's player left (the window closed)
inline constexpr std::uint8_t FlagTooSlow = 4;  // a bye before the start: the network is too slow to play

struct Packet {
  PacketType type = PacketType::Play;
  std::uint8_t side = 0;
  std::uint32_t session = 0;
  std::uint32_t seq = 0;
  std::uint32_t sentMs = 0;    // the sender's own monotonic milliseconds as it sent
  std::uint32_t echoMs = 0;    // the last sentMs the sender had from the receiver
  std::uint16_t echoHeld = 0;  // how long the sender held that echo before this packet, ms
  HoldReason hold = HoldReason::None;
  std::uint8_t flags = 0;
  Hello hello;  // Hello only
  Play play;    // Play only
  bool operator==(const Packet&) const = default;
};

// The packet's bytes, at most MaxPacketBytes (keys beyond MaxKeysPerPacket and checks beyond
// MaxChecksPerPacket are not written: the caller keeps within them), a CRC-32 of them at the end.
std::vector<std::uint8_t> WritePacket(const Packet& packet);
// The packet read from bytes, or nullopt for anything short, long, of a wrong version or type, with a
// field out of its range, keys out of order or past the watermark, bytes left over, or a check sum that
// does not match.
std::optional<Packet> ReadPacket(std::span<const std::uint8_t> bytes);
// The CRC-32 a packet ends with, of the bytes before it.
std::uint32_t PacketCheckSum(std::span<const std::uint8_t> bytes);

}  // namespace net
