// The online packet: what is written reads back the same, and every hostile shape of one is refused.
#include <gtest/gtest.h>

#include <functional>

#include "host/net/packet.h"

using net::Packet;
using net::PacketType;
using net::ReadPacket;
using net::WireKey;
using net::WritePacket;

namespace {

// Gives the good Play packet that the cases below spoil, so its values must keep the reader's
// rules: key times 5090 and 5095 rise and stay within the watermark of 5100, and the check times
// rise too. Change one and the refusal cases may fail for a reason other than their own.
Packet APlay() {
  Packet p;
  p.type = PacketType::Play;
  p.side = 1;
  p.session = 0xC0FFEE;
  p.seq = 7;
  p.sentMs = 123456;
  p.echoMs = 123000;
  p.echoHeld = 3;
  p.play.gameMs = 5000;
  p.play.watermark = 5100;
  p.play.ack = 4;
  p.play.firstKey = 2;
  WireKey press;
  press.ms = 5090;
  press.code = 0x48;
  press.extended = true;
  // A character entry leaves its key code at zero, since the reader refuses a character that has
  // one.
  WireKey ch;
  ch.ms = 5095;
  ch.kind = ScriptEvent::Kind::Char;
  ch.ch = 'j';
  p.play.keys = {press, ch};
  p.play.checks = {{4950, 0xDEADBEEF}, {4975, 0x12345678}};
  // The delay and its point go together: either one at zero while the other is set is refused
  // below.
  p.play.nextDelayMs = 95;
  p.play.nextDelayPoint = 3;
  return p;
}

// A well-formed Hello, from which each bad-text case starts afresh.
Packet AHello() {
  Packet p;
  p.type = PacketType::Hello;
  p.session = 99;
  p.seq = 1;
  p.hello.seed = 21;
  p.hello.adapter = 1;
  p.hello.delayMs = 60;
  p.hello.startInMs = 300;
  p.hello.build = "RimBlaze-1.0";
  p.hello.name = "JORDAN";
  return p;
}

std::vector<std::uint8_t> Bytes(const Packet& p) { return WritePacket(p); }

// A packet's bytes without its check sum, and bytes sealed with a right one: a spoiled field then reaches
// the reader's own checks.
std::vector<std::uint8_t> Body(const Packet& p) {
  std::vector<std::uint8_t> b = WritePacket(p);
  // The check sum is the last four bytes of a written packet.
  b.resize(b.size() - 4);
  return b;
}
std::vector<std::uint8_t> Seal(std::vector<std::uint8_t> b) {
  const std::uint32_t crc = net::PacketCheckSum(b);
  // The sum goes on low byte first, as the writer lays it down; the last check of the Hello test
  // would fail if the two orders differed.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return b;
}

}  // namespace

TEST(NetPacket, WhatIsWrittenReadsBackTheSame) {
  for (const Packet& p : {APlay(), AHello()}) {
    const std::optional<Packet> back = ReadPacket(Bytes(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, p);
  }
  Packet bye;
  bye.type = PacketType::Bye;
  bye.session = 5;
  bye.flags = net::FlagLeaving;
  // A refused packet gives an empty optional, which is unequal to any packet, so this one line
  // tests both acceptance and content.
  EXPECT_EQ(ReadPacket(Bytes(bye)), bye);
}

TEST(NetPacket, AFullPacketKeepsWithinTheRelaysFrame) {
  Packet p = APlay();
  // Every key is the same copy at 5090 ms, so this also shows that keys with equal times are
  // accepted.
  p.play.keys.assign(net::MaxKeysPerPacket, p.play.keys[0]);
  p.play.checks.resize(net::MaxChecksPerPacket);
  // Resizing leaves the new checks without rising times; numbering them 0, 1, 2 and on keeps them
  // in the order the reader wants.
  for (std::size_t i = 0; i < p.play.checks.size(); ++i) p.play.checks[i].ms = static_cast<std::uint32_t>(i);
  const std::vector<std::uint8_t> bytes = Bytes(p);
  EXPECT_LE(bytes.size(), net::MaxPacketBytes);
  EXPECT_EQ(ReadPacket(bytes), p);
}

// Each case spoils a good packet one way; every one must be refused whole.
TEST(NetPacket, HostilePacketsAreRefused) {
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;
  };
  // The spoiled packet goes through the writer, so its check sum is right for the bad value. The
  // inner lambda holds its own copy of the change because it runs after this one has returned.
  const auto spoiled = [](std::function<void(Packet&)> spoil) {
    return [spoil] {
      Packet p = APlay();
      spoil(p);
      return WritePacket(p);
    };
  };
  // Cuts bytes off the end of the body before sealing. Cutting the body's size less 25 leaves
  // exactly the 25 header bytes.
  const auto cut = [](std::size_t less) {
    return [less] {
      std::vector<std::uint8_t> b = Body(APlay());
      b.resize(b.size() - less);
      return Seal(b);
    };
  };
  // Overwrites one byte, counted from the packet's start, for values that are simplest to spoil in
  // place.
  const auto set = [](std::size_t at, std::uint8_t value) {
    return [at, value] {
      std::vector<std::uint8_t> b = Body(APlay());
      b[at] = value;
      return Seal(b);
    };
  };
  // Values follow from the good packet: a key past the watermark is at 5101, one out of order at
  // 5089, and a first index of 0xFFFFFFFF with two keys runs past 32 bits.
  const std::vector<Case> cases = {
      {"empty", [] { return std::vector<std::uint8_t>{}; }},
      {"one byte short", cut(1)},
      {"only the header", cut(Body(APlay()).size() - 25)},
      {"a byte too many",
       [] {
         std::vector<std::uint8_t> b = Body(APlay());
         b.push_back(0);
         return Seal(b);
       }},
      {"one bit flipped on the way",
       [] {
         std::vector<std::uint8_t> b = WritePacket(APlay());
         // Not sealed again, so the old check sum no longer fits the bytes.
         b[30] ^= 4;
         return b;
       }},
      {"no check sum", [] { return Body(APlay()); }},
      {"longer than a frame", [] { return std::vector<std::uint8_t>(net::MaxPacketBytes + 1, 0x52); }},
      {"another magic", set(0, 'X')},
      {"another version", set(2, 9)},
      {"no such type", set(3, 7)},
      {"a third side", set(4, 2)},
      {"session zero", spoiled([](Packet& p) { p.session = 0; })},
      {"no such hold", set(23, 9)},
      {"unknown flags", set(24, 0x80)},
      {"a flag beyond the known", set(24, 8)},
      {"a key past the watermark", spoiled([](Packet& p) { p.play.keys[1].ms = p.play.watermark + 1; })},
      {"keys out of order", spoiled([](Packet& p) { p.play.keys[1].ms = p.play.keys[0].ms - 1; })},
      {"a key code beyond set 1", spoiled([](Packet& p) { p.play.keys[0].code = 0x80; })},
      {"a press of no key", spoiled([](Packet& p) { p.play.keys[0].code = 0; })},
      {"a character zero", spoiled([](Packet& p) { p.play.keys[1].ch = 0; })},
      {"a character with a key code", spoiled([](Packet& p) { p.play.keys[1].code = 5; })},
      {"checks out of order", spoiled([](Packet& p) { std::swap(p.play.checks[0], p.play.checks[1]); })},
      {"key count beyond the bound",
       [] {
         std::vector<std::uint8_t> b = Body(APlay());
         // The key count is 16 bytes into the play part, which follows the 25-byte header.
         b[25 + 16] = static_cast<std::uint8_t>(net::MaxKeysPerPacket + 1);
         return Seal(b);
       }},
      {"a first key index that wraps", spoiled([](Packet& p) { p.play.firstKey = 0xFFFFFFFF; })},
      {"a delay beyond any", spoiled([](Packet& p) { p.play.nextDelayMs = 1001; })},
      {"a delay for no point", spoiled([](Packet& p) { p.play.nextDelayPoint = 0; })},
      {"a point with no delay", spoiled([](Packet& p) { p.play.nextDelayMs = 0; })},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadPacket(c.bytes()).has_value()) << c.what;
}

TEST(NetPacket, AHelloWithABadTextIsRefused) {
  Packet p = AHello();
  p.hello.build = "two words";
  EXPECT_FALSE(ReadPacket(WritePacket(p)).has_value());
  // Each fault starts from a fresh Hello; otherwise the earlier one would still be there and hide
  // whether the new one is caught.
  p = AHello();
  p.hello.name = "A\nB";
  EXPECT_FALSE(ReadPacket(WritePacket(p)).has_value());
  p = AHello();
  p.hello.adapter = 3;
  EXPECT_FALSE(ReadPacket(WritePacket(p)).has_value());
  // A text's count that runs past the end.
  std::vector<std::uint8_t> b = Body(AHello());
  // The build text is 12 characters and the name 6, so 60 bytes cannot follow this count.
  b[25 + 11] = 60;
  EXPECT_FALSE(ReadPacket(Seal(b)).has_value());
  // The same bytes sealed right read well: the cases above fail for their field alone.
  EXPECT_TRUE(ReadPacket(Seal(Body(AHello()))).has_value());
}
