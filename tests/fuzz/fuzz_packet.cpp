// libFuzzer target for the online packet reader: any bytes are read without a fault, and a packet that
// reads is written back to bytes that read as the same packet.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "host/net/packet.h"

namespace {
// Reads bytes; a packet that reads must write back to bytes that read as the same packet.
void ReadAndRoundTrip(std::span<const std::uint8_t> bytes) {
  const std::optional<net::Packet> packet = net::ReadPacket(bytes);
  if (!packet) return;
  const std::vector<std::uint8_t> again = net::WritePacket(*packet);
  const std::optional<net::Packet> back = net::ReadPacket(again);
  if (!back || !(*back == *packet)) std::abort();
}
}  // namespace

// The input as it is, and sealed with its right check sum, so that the fields behind the sum are
// reached as well.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadAndRoundTrip(std::span<const std::uint8_t>(data, size));
  std::vector<std::uint8_t> sealed(data, data + size);
  const std::uint32_t crc = net::PacketCheckSum(sealed);
  for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  ReadAndRoundTrip(sealed);
  return 0;
}
