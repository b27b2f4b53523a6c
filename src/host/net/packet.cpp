// The online game's packet, written and read field by field in little-endian order.
#include "host/net/packet.h"

#include <algorithm>
#include <utility>

namespace net {
namespace {

// WritePacket lays a Packet out through Writer as a common header, then a hello body, a play body
// or nothing, then the check sum. ReadPacket goes the other way: it checks size and check sum
// first, then takes the same fields through Reader and hands the body to ReadHello or ReadPlay.
// The two sides share no table of the layout, so each field's order and width must be changed in
// both together. A refusal anywhere below ends in nullopt, so a caller never sees a half-read
// packet.
constexpr std::uint8_t Magic0 = 'R';
constexpr std::uint8_t Magic1 = 'B';
// ReadPacket refuses a packet with any other number here, so both players need builds that agree
// on it.
constexpr std::uint8_t Version = 1;
constexpr std::uint8_t KeyExtended = 1;
constexpr std::uint8_t KeyTypesUs = 2;

// Appends fields to a packet's bytes.
class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  // The length goes in one byte, and a longer text is cut to MaxTextBytes without a word, because
  // the reader refuses a packet with a larger count.
  void Text(const std::string& s) {
    const std::size_t n = std::min(s.size(), MaxTextBytes);
    U8(static_cast<std::uint8_t>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Moves the bytes out, so the writer is finished with after this call.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Takes fields from a packet's bytes; once a field is missing every later one reads as failed.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U8(std::uint8_t& v) {
    if (pos_ >= bytes_.size()) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool U16(std::uint16_t& v) {
    std::uint8_t lo = 0, hi = 0;
    if (!U8(lo) || !U8(hi)) return false;
    // The low byte comes first: 0x34 then 0x12 gives 0x1234.
    v = static_cast<std::uint16_t>(lo | (hi << 8));
    return true;
  }
  bool U32(std::uint32_t& v) {
    std::uint16_t lo = 0, hi = 0;
    if (!U16(lo) || !U16(hi)) return false;
    v = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
    return true;
  }
  // A counted text of at most MaxTextBytes, each byte accepted by ok.
  template <typename Ok>
  bool Text(std::string& s, Ok ok) {
    std::uint8_t n = 0;
    // pos_ never passes the size, so the subtraction cannot wrap. A count of zero is accepted and
    // gives an empty text.
    if (!U8(n) || n > MaxTextBytes || bytes_.size() - pos_ < n) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    // s is already filled when a byte is refused, so its content counts only if the result is
    // true.
    for (const char c : s)
      if (!ok(static_cast<unsigned char>(c))) return false;
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The packet's check sum (CRC-32), over every byte before it: a packet damaged on the way is dropped.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) {
    crc ^= b;
    // The mask stands in for a branch: a low bit of 1 makes 0u - 1 all ones and the polynomial is
    // applied, a low bit of 0 makes it zero and only the shift remains.
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A key always takes 8 bytes, whatever its kind, so 100 keys fill 800 of a packet's 1200.
void WriteKey(Writer& w, const WireKey& k) {
  w.U32(k.ms);
  w.U8(static_cast<std::uint8_t>(k.kind));
  w.U8(k.code);
  w.U8(static_cast<std::uint8_t>((k.extended ? KeyExtended : 0) | (k.typesUsChar ? KeyTypesUs : 0)));
  w.U8(k.ch);
}

// One key, refused unless it is a press or release of a set 1 make code without a character, or a
// character (1 to 255) of no key.
bool ReadKey(Reader& r, WireKey& k) {
  std::uint8_t kind = 0, flags = 0;
  if (!r.U32(k.ms) || !r.U8(kind) || !r.U8(k.code) || !r.U8(flags) || !r.U8(k.ch)) return false;
  // The two known bits make at most 3, so any higher bit refuses the key.
  if (flags > (KeyExtended | KeyTypesUs)) return false;
  k.extended = (flags & KeyExtended) != 0;
  k.typesUsChar = (flags & KeyTypesUs) != 0;
  if (kind == static_cast<std::uint8_t>(ScriptEvent::Kind::Press) ||
      kind == static_cast<std::uint8_t>(ScriptEvent::Kind::Release)) {
    k.kind = static_cast<ScriptEvent::Kind>(kind);
    return k.code != 0 && k.code < 0x80 && k.ch == 0;
  }
  if (kind == static_cast<std::uint8_t>(ScriptEvent::Kind::Char)) {
    k.kind = ScriptEvent::Kind::Char;
    return k.code == 0 && k.ch != 0 && !k.extended;
  }
  return false;
}

bool ReadHello(Reader& r, Hello& h) {
  if (!r.U32(h.seed) || !r.U8(h.adapter) || !r.U16(h.helloSeen) || !r.U16(h.delayMs) || !r.U16(h.startInMs))
    return false;
  // These ranges bound what a hello can ask of this side: a delay of up to 1000 ms and a start up
  // to 5000 ms away.
  if (h.adapter > 2 || h.delayMs > 1000 || h.startInMs > 5000) return false;
  // The build id admits printable ASCII without the space; the name below admits any byte but NUL
  // and line breaks, so it cannot split a line of text.
  if (!r.Text(h.build, [](unsigned char c) { return c > 0x20 && c < 0x7F; })) return false;
  return r.Text(h.name, [](unsigned char c) { return c != 0 && c != '\n' && c != '\r'; });
}

bool ReadPlay(Reader& r, Play& p) {
  std::uint8_t keyCount = 0, checkCount = 0;
  if (!r.U32(p.gameMs) || !r.U32(p.watermark) || !r.U32(p.ack) || !r.U32(p.firstKey) || !r.U8(keyCount)) return false;
  // The second test keeps firstKey + keyCount from wrapping round. The count is checked before the
  // resize, so the packet cannot ask for more room than that.
  if (keyCount > MaxKeysPerPacket || p.firstKey > UINT32_MAX - keyCount) return false;
  p.keys.resize(keyCount);
  for (std::size_t i = 0; i < keyCount; ++i) {
    if (!ReadKey(r, p.keys[i])) return false;
    // Keys go in game-time order, and none lies past what the sender says is complete.
    if (p.keys[i].ms > p.watermark || (i > 0 && p.keys[i].ms < p.keys[i - 1].ms)) return false;
  }
  if (!r.U8(checkCount) || checkCount > MaxChecksPerPacket) return false;
  p.checks.resize(checkCount);
  for (std::size_t i = 0; i < checkCount; ++i) {
    if (!r.U32(p.checks[i].ms) || !r.U32(p.checks[i].hash)) return false;
    // Check times must strictly rise, so no moment carries two hashes; keys, by contrast, may
    // share a millisecond.
    if (i > 0 && p.checks[i].ms <= p.checks[i - 1].ms) return false;
  }
  if (!r.U16(p.nextDelayMs) || !r.U16(p.nextDelayPoint)) return false;
  // Delay and point come together or not at all: 0 and 0 pass, 80 and 3 pass, 80 and 0 are
  // refused.
  return p.nextDelayMs <= 1000 && (p.nextDelayMs == 0) == (p.nextDelayPoint == 0);
}

}  // namespace

std::vector<std::uint8_t> WritePacket(const Packet& packet) {
  Writer w;
  w.U8(Magic0);
  w.U8(Magic1);
  w.U8(Version);
  w.U8(static_cast<std::uint8_t>(packet.type));
  w.U8(packet.side);
  w.U32(packet.session);
  w.U32(packet.seq);
  w.U32(packet.sentMs);
  w.U32(packet.echoMs);
  w.U16(packet.echoHeld);
  w.U8(static_cast<std::uint8_t>(packet.hold));
  w.U8(packet.flags);
  if (packet.type == PacketType::Hello) {
    const Hello& h = packet.hello;
    w.U32(h.seed);
    w.U8(h.adapter);
    w.U16(h.helloSeen);
    w.U16(h.delayMs);
    w.U16(h.startInMs);
    w.Text(h.build);
    w.Text(h.name);
  } else if (packet.type == PacketType::Play) {
    const Play& p = packet.play;
    // Keys past the limit are cut from the end, so firstKey still numbers the first one written.
    const std::size_t keys = std::min(p.keys.size(), MaxKeysPerPacket);
    const std::size_t checks = std::min(p.checks.size(), MaxChecksPerPacket);
    w.U32(p.gameMs);
    w.U32(p.watermark);
    w.U32(p.ack);
    w.U32(p.firstKey);
    w.U8(static_cast<std::uint8_t>(keys));
    for (std::size_t i = 0; i < keys; ++i) WriteKey(w, p.keys[i]);
    w.U8(static_cast<std::uint8_t>(checks));
    for (std::size_t i = 0; i < checks; ++i) {
      w.U32(p.checks[i].ms);
      w.U32(p.checks[i].hash);
    }
    w.U16(p.nextDelayMs);
    w.U16(p.nextDelayPoint);
  }
  // A bye adds nothing to the 25 header bytes, so with its check sum it is 29 bytes long.
  std::vector<std::uint8_t> bytes = w.Take();
  const std::uint32_t crc = Crc32(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return bytes;
}

std::uint32_t PacketCheckSum(std::span<const std::uint8_t> bytes) { return Crc32(bytes); }

std::optional<Packet> ReadPacket(std::span<const std::uint8_t> whole) {
  // The lower bound also keeps size() - 4 below from wrapping.
  if (whole.size() > MaxPacketBytes || whole.size() < 4) return std::nullopt;
  const std::span<const std::uint8_t> bytes = whole.first(whole.size() - 4);
  std::uint32_t crc = 0;
  // The last byte is taken first, undoing the low-byte-first writing: 78 56 34 12 gives
  // 0x12345678.
  for (int i = 3; i >= 0; --i) crc = (crc << 8) | whole[bytes.size() + static_cast<std::size_t>(i)];
  if (crc != Crc32(bytes)) return std::nullopt;
  Reader r(bytes);
  Packet p;
  std::uint8_t m0 = 0, m1 = 0, version = 0, type = 0, hold = 0;
  if (!r.U8(m0) || !r.U8(m1) || !r.U8(version) || !r.U8(type) || !r.U8(p.side) || !r.U32(p.session) || !r.U32(p.seq) ||
      !r.U32(p.sentMs) || !r.U32(p.echoMs) || !r.U16(p.echoHeld) || !r.U8(hold) || !r.U8(p.flags))
    return std::nullopt;
  // Session 0 is a Packet's default, so one sent without its session set is refused here.
  if (m0 != Magic0 || m1 != Magic1 || version != Version || p.side > 1 || hold > 3 ||
      p.flags > (FlagApart | FlagLeaving | FlagTooSlow) || p.session == 0)
    return std::nullopt;
  p.hold = static_cast<HoldReason>(hold);
  if (type == static_cast<std::uint8_t>(PacketType::Hello)) {
    p.type = PacketType::Hello;
    if (!ReadHello(r, p.hello)) return std::nullopt;
  } else if (type == static_cast<std::uint8_t>(PacketType::Play)) {
    p.type = PacketType::Play;
    if (!ReadPlay(r, p.play)) return std::nullopt;
  } else if (type == static_cast<std::uint8_t>(PacketType::Bye)) {
    p.type = PacketType::Bye;
  } else {
    return std::nullopt;
  }
  if (!r.AtEnd()) return std::nullopt;
  return p;
}

}  // namespace net
