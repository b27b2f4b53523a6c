// The line to the relay over a connected UDP socket (POSIX).
#include "host/net/relay_link.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace net {

// Keeps one nonblocking datagram socket to the relay and moves whole frames over it. Open splits
// the address, resolves it and keeps the first socket that connects in fd_; until then Send
// reports false and Receive gives nothing. Send stamps lastSentMs_, which KeepAlive reads to tell
// whether the line has been quiet long enough for a frame of its own. The times come from the
// steady clock, so a change of the wall clock does not disturb them.
std::int64_t MonotonicMs() { return MonotonicUs() / 1000; }

std::int64_t MonotonicUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SplitRelayAddress(const std::string& relay, std::string& host, std::uint16_t& port) {
  port = DefaultRelayPort;
  std::string rest;
  if (!relay.empty() && relay[0] == '[') {
    // The brackets keep the colons of a V6 address apart from the one before the port: "[::1]:80"
    // gives host "::1" and rest ":80".
    const std::size_t close = relay.find(']');
    if (close == std::string::npos) return false;
    host = relay.substr(1, close - 1);
    rest = relay.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
  } else {
    const std::size_t colon = relay.rfind(':');
    host = relay.substr(0, colon);
    if (colon != std::string::npos) rest = relay.substr(colon);
  }
  if (host.empty()) return false;
  if (rest.empty()) return true;
  const std::string digits = rest.substr(1);
  // The limit of five digits comes before stoul, so the number cannot overflow there; "99999"
  // still passes here and fails the range check below.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long value = std::stoul(digits);
  if (value == 0 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

RelayLink::~RelayLink() {
  if (fd_ >= 0) close(fd_);
}

std::string RelayLink::Open(const std::string& relay) {
  std::string host;
  std::uint16_t port = 0;
  if (!SplitRelayAddress(relay, host, port)) return "the relay's address " + relay + " is not HOST:PORT";
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int err = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (err != 0) return "cannot find the relay " + host + ": " + gai_strerror(err);
  std::string why = "cannot reach the relay " + relay;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // On a datagram socket connect only fixes the peer and sends nothing, so success does not show
    // that a relay is listening.
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      fd_ = fd;
      break;
    }
    why += std::string(": ") + std::strerror(errno);
    close(fd);
  }
  freeaddrinfo(found);
  return fd_ >= 0 ? "" : why;
}

bool RelayLink::Send(char kind, const std::uint8_t* payload, std::size_t size) {
  if (fd_ < 0) return false;
  // One byte for the kind and up to 1500 of payload; a larger payload is turned down before
  // anything is copied.
  std::uint8_t frame[1 + 1500];
  if (size > sizeof frame - 1) return false;
  frame[0] = static_cast<std::uint8_t>(kind);
  if (size > 0) std::memcpy(frame + 1, payload, size);
  lastSentMs_ = MonotonicMs();
  const ssize_t sent = send(fd_, frame, size + 1, 0);
  // A relay not listening yet answers with a refusal on a later call: that is no failure of this one.
  return sent == static_cast<ssize_t>(size + 1) || errno == ECONNREFUSED || errno == EAGAIN;
}

std::optional<Frame> RelayLink::Receive(int waitMs) {
  if (fd_ < 0) return std::nullopt;
  for (;;) {
    std::uint8_t buffer[2048];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got > 0) {
      Frame f;
      f.kind = static_cast<char>(buffer[0]);
      f.payload.assign(buffer + 1, buffer + got);
      return f;
    }
    if (got == 0) continue;  // an empty datagram: no frame
    if (errno == EINTR || errno == ECONNREFUSED) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return std::nullopt;
    if (waitMs <= 0) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, waitMs);
    // The wait is spent once: after poll the loop reads again, and if that finds nothing the call
    // ends instead of waiting anew.
    waitMs = 0;
    if (ready <= 0) return std::nullopt;
  }
}

void RelayLink::KeepAlive() {
  if (MonotonicMs() - lastSentMs_ >= 5000) Send('K', nullptr, 0);
}

}  // namespace net
