// An online session: the room, the agreement before the first key, and the play packets at each step.
#include "host/net/online_session.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "host/net/delay_choice.h"

namespace net {
namespace {

constexpr int RelayAnswerMs = 5000;               // the relay answers a room's making or joining within this
constexpr int HelloEveryMs = 10;                  // the hellos' rhythm while the terms are agreed
constexpr int MeasureRoundTrips = 60;             // round trips measured before D is chosen
constexpr int MeasureLongestMs = 1500;            // or as many as came in this long
constexpr int AgreeLongestMs = 15000;             // the other side says nothing this long: it is gone
constexpr std::uint16_t StartInMs = 300;          // the game starts this long after the terms are told
constexpr std::uint32_t MostSeqAhead = 100000;    // a packet this far ahead of the last is no real one
constexpr std::int64_t SilentEndUs = 10'000'000;  // a side unheard for 10 s has left
constexpr std::size_t MostRoundTripsKept = 2000;  // round trips kept between two choices of the delay
constexpr std::size_t FewestRoundTrips = 20;      // fewer do not choose it

std::uint32_t DrawNonZero() {
  std::random_device device;
  for (;;)
    if (const std::uint32_t v = device(); v != 0) return v;
}

Packet PacketOf(PacketType type) {
  Packet p;
  p.type = type;
  return p;
}

std::uint32_t NowMs32() { return static_cast<std::uint32_t>(MonotonicMs()); }

}  // namespace

OnlineSession::OnlineSession(const OnlineOptions& options) { Agree(options); }

std::uint32_t OnlineSession::SendPacket(Packet packet) {
  packet.side = agreed_.side;
  packet.session = agreed_.session;
  packet.seq = ++seq_;
  packet.sentMs = NowMs32();
  packet.echoMs = peerSentMs_;
  const std::int64_t held = peerSentSeenUs_ == 0 ? 0 : (MonotonicUs() - peerSentSeenUs_) / 1000;
  packet.echoHeld = static_cast<std::uint16_t>(std::clamp<std::int64_t>(held, 0, 65535));
  packet.hold = hold_;
  const std::vector<std::uint8_t> bytes = WritePacket(packet);
  link_.Send('D', bytes.data(), bytes.size());
  lastSendUs_ = MonotonicUs();
  return packet.sentMs;
}

void OnlineSession::Agree(const OnlineOptions& options) {
  if (const std::string why = link_.Open(options.relay); !why.empty()) throw OnlineError(why);
  const auto tell = [&](const std::string& line) {
    if (options.tell) options.tell(line);
  };
  const auto giveUp = [&] { return options.giveUp && options.giveUp(); };
  // The room: made (the relay answers with its code) or joined (the relay answers with the side).
  std::int64_t askedMs = 0;
  const std::int64_t firstAskMs = MonotonicMs();
  bool paired = false;
  std::string code;
  while (!paired) {
    if (giveUp()) throw OnlineError("the online game was given up before it started");
    const std::int64_t now = MonotonicMs();
    if (code.empty() && now - askedMs >= 500) {
      if (now - firstAskMs >= RelayAnswerMs) throw OnlineError("no answer from the relay at " + options.relay);
      askedMs = now;
      if (options.create)
        link_.Send('C', options.build);
      else
        link_.Send('J', options.code);
    }
    link_.KeepAlive();
    const std::optional<Frame> f = link_.Receive(50);
    if (!f) continue;
    const std::string text(f->payload.begin(), f->payload.end());
    if (f->kind == 'R' && options.create && code.empty()) {
      code = text;
      tell("Room code: " + code + " (the friend starts: rimblaze --online join " + code + ")");
    } else if (f->kind == 'P' && f->payload.size() == 1 && f->payload[0] <= 1) {
      agreed_.side = f->payload[0];
      paired = options.create ? agreed_.side == 0 : agreed_.side == 1;
      if (!options.create && code.empty()) code = options.code;
    } else if (f->kind == 'E') {
      throw OnlineError("the relay refused the room " + (options.create ? code : options.code) + ": " + text);
    }
  }
  tell("The other player is here: agreeing the game");
  // The terms: the host offers, the joiner answers each hello at once; the host measures the round trips.
  const bool host = agreed_.side == 0;
  if (host) {
    agreed_.session = DrawNonZero();
    agreed_.seed = options.seed.value_or(DrawNonZero());
    agreed_.adapter = options.adapter;
    agreed_.names[0] = options.name;
  } else {
    agreed_.names[1] = options.name;
  }
  std::vector<double> roundTrips;
  std::map<std::uint32_t, std::uint16_t> sentByThen;  // the host's hellos sent up to each one's stamp
  std::uint16_t hellosSent = 0, hellosSeen = 0, peerSawOurs = 0;
  std::uint16_t sentAnswered = 0;  // the host's hellos sent up to the one the latest answer echoes
  std::uint16_t answersHeard = 0;  // the joiner's answers heard by then
  std::uint16_t delay = 0;
  std::int64_t startUs = 0;
  const std::int64_t beganMs = MonotonicMs();
  std::int64_t lastHelloMs = 0, lastHeardMs = MonotonicMs();
  bool haveTerms = false;  // the joiner: the host's terms with the delay arrived
  for (;;) {
    if (giveUp()) throw OnlineError("the online game was given up before it started");
    // The agreed moment: both sides start the game clock at it.
    if (delay != 0 && (host || haveTerms) && MonotonicUs() >= startUs) break;
    const std::int64_t now = MonotonicMs();
    if (now - lastHeardMs > AgreeLongestMs) throw OnlineError("the other player left before the game started");
    if (host && now - lastHelloMs >= HelloEveryMs) {
      lastHelloMs = now;
      if (delay == 0 &&
          (roundTrips.size() >= MeasureRoundTrips || (now - beganMs >= MeasureLongestMs && !roundTrips.empty()))) {
        // Lost each way: the host's hellos the joiner did not see, and the joiner's answers (one for each
        // hello it saw) that did not come back.
        const double there =
            sentAnswered == 0 ? 0.0 : 1.0 - std::min(1.0, static_cast<double>(peerSawOurs) / sentAnswered);
        const double back =
            peerSawOurs == 0 ? 0.0 : 1.0 - std::min(1.0, static_cast<double>(answersHeard) / peerSawOurs);
        const double loss = std::max(there, back);
        const std::optional<std::uint32_t> d = options.delayMs ? options.delayMs : ChooseDelay(roundTrips, loss);
        std::sort(roundTrips.begin(), roundTrips.end());
        agreed_.roundTripMs = roundTrips[roundTrips.size() / 2];
        agreed_.loss = loss;
        if (!d) {
          Packet bye = PacketOf(PacketType::Bye);
          bye.flags = FlagTooSlow;
          for (int i = 0; i < 3; ++i) SendPacket(bye);
          throw OnlineError("the network to the other player is too slow to play online (a round trip of " +
                            std::to_string(static_cast<int>(agreed_.roundTripMs)) + " ms, " +
                            std::to_string(static_cast<int>(loss * 100)) + " % lost)");
        }
        delay = static_cast<std::uint16_t>(*d);
        startUs = MonotonicUs() + StartInMs * 1000;
      }
      Packet p = PacketOf(PacketType::Hello);
      p.hello.seed = agreed_.seed;
      p.hello.adapter = agreed_.adapter;
      p.hello.helloSeen = hellosSeen;
      p.hello.delayMs = delay;
      p.hello.build = options.build;
      p.hello.name = options.name;
      if (delay != 0) {
        p.hello.startInMs = static_cast<std::uint16_t>(std::max<std::int64_t>(0, (startUs - MonotonicUs()) / 1000));
      }
      ++hellosSent;
      sentByThen[SendPacket(p)] = hellosSent;
    }
    link_.KeepAlive();
    const int wait = host        ? 5
                     : haveTerms ? static_cast<int>(std::clamp<std::int64_t>((startUs - MonotonicUs()) / 1000, 0, 50))
                                 : 50;
    const std::optional<Frame> f = link_.Receive(wait);
    if (!f) continue;
    if (f->kind == 'G') throw OnlineError("the other player left before the game started");
    if (f->kind != 'D') continue;
    const std::optional<Packet> p = ReadPacket(f->payload);
    if (!p || p->side == agreed_.side) {
      ++refused_;
      continue;
    }
    if (p->type == PacketType::Bye && (p->flags & FlagTooSlow) != 0)
      throw OnlineError("the network to the other player is too slow to play online (the other side measured it)");
    if (p->type == PacketType::Bye) throw OnlineError("the other player left before the game started");
    if (!host && agreed_.session == 0 && p->type == PacketType::Hello) agreed_.session = p->session;
    if (p->session != agreed_.session || p->seq <= peerSeq_) {
      ++refused_;
      continue;
    }
    peerSeq_ = p->seq;
    lastHeardMs = MonotonicMs();
    peerSentMs_ = p->sentMs;
    peerSentSeenUs_ = MonotonicUs();
    if (p->echoMs != 0) {
      const double rtt = static_cast<double>(NowMs32() - p->echoMs) - p->echoHeld;
      if (rtt >= 0 && rtt < 60000) {
        roundTrips.push_back(rtt);
        rttMs_ = rtt;
      }
    }
    if (p->type != PacketType::Hello) continue;
    ++hellosSeen;
    if (p->hello.build != options.build) {
      // The joiner's answer names its build too, so that the host can say the same.
      if (!host) {
        Packet answer = PacketOf(PacketType::Hello);
        answer.hello.build = options.build;
        answer.hello.name = options.name;
        for (int i = 0; i < 3; ++i) SendPacket(answer);
      }
      throw OnlineError("the other player's game is another build (" + p->hello.build + ", this one " + options.build +
                        "): both need the same version of RimBlaze to play online");
    }
    if (host) {
      agreed_.names[1] = p->hello.name;
      // The loss: of the hellos sent up to the one this answer echoes, how many the joiner had seen.
      if (const auto it = sentByThen.find(p->echoMs); it != sentByThen.end()) {
        peerSawOurs = p->hello.helloSeen;
        sentAnswered = it->second;
        answersHeard = hellosSeen;
      }
    } else {
      agreed_.names[0] = p->hello.name;
      agreed_.seed = p->hello.seed;
      agreed_.adapter = p->hello.adapter;
      // Each hello is answered at once, so that the host measures the round trip.
      Packet answer = PacketOf(PacketType::Hello);
      answer.hello.helloSeen = hellosSeen;
      answer.hello.build = options.build;
      answer.hello.name = options.name;
      SendPacket(answer);
      if (p->hello.delayMs != 0 && !haveTerms) {
        haveTerms = true;
        delay = p->hello.delayMs;
        // The host's moment, less the half round trip its hello took on the way.
        const double oneWay = roundTrips.empty() ? 0.0 : rttMs_ / 2.0;
        startUs = peerSentSeenUs_ + static_cast<std::int64_t>((p->hello.startInMs - oneWay) * 1000.0);
      }
    }
  }
  agreed_.delayMs = delay;
  agreed_.startUs = startUs;
  if (!roundTrips.empty() && agreed_.roundTripMs == 0) {
    std::sort(roundTrips.begin(), roundTrips.end());
    agreed_.roundTripMs = roundTrips[roundTrips.size() / 2];
  }
  lockstep_ = Lockstep(agreed_.side, delay);
  lastHeardUs_ = MonotonicUs();
}

void OnlineSession::Pump(int waitMs, std::uint32_t gameMs, bool forced) {
  for (int wait = waitMs;; wait = 0) {
    const std::optional<Frame> f = link_.Receive(wait);
    if (!f) break;
    Take(*f, gameMs);
  }
  if (ended_ == NetEnd::None && MonotonicUs() - lastHeardUs_ > SilentEndUs) ended_ = NetEnd::PeerLeft;
  // A packet when there is news (keys, the watermark moved) or the rhythm is due; the rest is heartbeat.
  const std::int64_t now = MonotonicUs();
  const bool news = lockstep_.Unacknowledged() != sentKeys_;
  if (forced || news || now - lastSendUs_ >= static_cast<std::int64_t>(SendEveryMs) * 1000) {
    Packet p = PacketOf(PacketType::Play);
    p.play = lockstep_.MakePlay(gameMs);
    p.play.nextDelayMs = nextDelayMs_;
    p.play.nextDelayPoint = nextDelayPoint_;
    sentKeys_ = lockstep_.Unacknowledged();
    sentWatermark_ = p.play.watermark;
    SendPacket(p);
  }
  link_.KeepAlive();
}

void OnlineSession::Take(const Frame& frame, std::uint32_t gameMs) {
  (void)gameMs;
  if (frame.kind == 'G') {
    if (ended_ == NetEnd::None) ended_ = NetEnd::PeerLeft;
    return;
  }
  if (frame.kind != 'D') return;
  const std::optional<Packet> p = ReadPacket(frame.payload);
  // Another session's, this side's own, or one older than the latest taken: dropped.
  if (!p || p->session != agreed_.session || p->side == agreed_.side || p->seq <= peerSeq_ ||
      p->seq - peerSeq_ > MostSeqAhead) {
    ++refused_;
    return;
  }
  if (p->type == PacketType::Hello) return;  // the host's last hellos, still on the way
  if (p->type == PacketType::Play && !lockstep_.TakePlay(p->play)) {
    ++refused_;
    return;
  }
  peerSeq_ = p->seq;
  lastHeardUs_ = MonotonicUs();
  peerSentMs_ = p->sentMs;
  peerSentSeenUs_ = lastHeardUs_;
  peerHold_ = p->hold;
  if (p->echoMs != 0) {
    const double rtt = static_cast<double>(NowMs32() - p->echoMs) - p->echoHeld;
    if (rtt >= 0 && rtt < 60000) {
      rttMs_ = rttMs_ == 0 ? rtt : rttMs_ * 0.9 + rtt * 0.1;
      if (recentRoundTrips_.size() < MostRoundTripsKept) recentRoundTrips_.push_back(rtt);
    }
  }
  // The loss from here: of the packets the other side numbered since the measuring began, those heard.
  if (heardFromSeq_ == 0) heardFromSeq_ = p->seq;
  ++heard_;
  if (p->type == PacketType::Play) {
    peerGameSeenUs_ = lastHeardUs_;
    if (p->play.nextDelayMs != 0) {
      peerDelayMs_ = p->play.nextDelayMs;
      peerDelayPoint_ = p->play.nextDelayPoint;
    }
  }
  if ((p->flags & FlagApart) != 0 && ended_ == NetEnd::None) ended_ = NetEnd::PeerApart;
  if ((p->type == PacketType::Bye || (p->flags & FlagLeaving) != 0) && ended_ == NetEnd::None)
    ended_ = NetEnd::PeerLeft;
}

std::optional<std::uint32_t> OnlineSession::MeasuredDelay() {
  std::vector<double> trips;
  trips.swap(recentRoundTrips_);
  const std::uint32_t numbered = heardFromSeq_ == 0 ? 0 : peerSeq_ - heardFromSeq_ + 1;
  const double loss = numbered == 0 ? 0.0 : 1.0 - std::min(1.0, static_cast<double>(heard_) / numbered);
  heardFromSeq_ = 0;
  heard_ = 0;
  if (trips.size() < FewestRoundTrips) return std::nullopt;
  return ChooseDelay(trips, loss);
}

double OnlineSession::PeerGameMsNow() const {
  if (peerGameSeenUs_ == 0) return 0;
  return lockstep_.PeerGameMs() + rttMs_ / 2.0 + static_cast<double>(MonotonicUs() - peerGameSeenUs_) / 1000.0;
}

void OnlineSession::SayGoodbye(bool apart, std::uint32_t gameMs) {
  for (int i = 0; i < 3; ++i) {
    // A play packet still: its watermark lets the other side play on to where this one stopped.
    Packet p = PacketOf(PacketType::Play);
    p.play = lockstep_.MakePlay(gameMs);
    p.flags = apart ? FlagApart : FlagLeaving;
    SendPacket(p);
  }
}

}  // namespace net
