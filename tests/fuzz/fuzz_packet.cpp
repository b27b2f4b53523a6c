// libFuzzer target for the online packet reader: any bytes are read without a fault, and a packet that
// reads is written back to bytes that read as the same packet.
#include <cstdint>
#include <cstdlib>

#include "host/net/packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<net::Packet> packet = net::ReadPacket(std::span<const std::uint8_t>(data, size));
  if (packet) {
    const std::vector<std::uint8_t> again = net::WritePacket(*packet);
    const std::optional<net::Packet> back = net::ReadPacket(again);
    if (!back || !(*back == *packet)) std::abort();
  }
  return 0;
}
