// Writes the seeds of the packet reader's fuzz corpus (a hello, a play with keys and checks, a bye) into the
// folder named on the command line.
#include <cstdio>
#include <string>

#include "host/net/packet.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  net::Packet hello;
  hello.type = net::PacketType::Hello;
  hello.session = 77;
  hello.seq = 1;
  hello.hello.build = "RimBlaze-1.0";
  hello.hello.name = "JORDAN";
  hello.hello.delayMs = 40;
  net::Packet play;
  play.session = 77;
  play.side = 1;
  play.seq = 9;
  play.play.watermark = 900;
  play.play.keys.resize(3);
  for (std::size_t i = 0; i < 3; ++i) {
    play.play.keys[i].ms = 880 + static_cast<std::uint32_t>(i);
    play.play.keys[i].code = 0x48;
  }
  play.play.keys[2].kind = ScriptEvent::Kind::Char;
  play.play.keys[2].code = 0;
  play.play.keys[2].ch = 'a';
  play.play.checks = {{850, 1}, {875, 2}};
  net::Packet bye;
  bye.type = net::PacketType::Bye;
  bye.session = 77;
  for (const auto& [name, packet] : {std::pair{"hello", hello}, std::pair{"play", play}, std::pair{"bye", bye}}) {
    // Without the check sum: the fuzz target seals each input itself (and reads it unsealed too).
    std::vector<std::uint8_t> bytes = net::WritePacket(packet);
    bytes.resize(bytes.size() - 4);
    std::FILE* f = std::fopen((std::string(argv[1]) + "/" + name).c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) return 1;
  }
  return 0;
}
