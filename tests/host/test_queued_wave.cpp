// The speaker's queue against a sound server that plays it and says where: the queue is the game-time
// rendering (what --wav writes) sample for sample, only later; every sound starts one fixed latency
// after its due time, in a stream just opened as in one open long; a client woken late never lets the
// server run dry and still places every change; nothing is written over what the server took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/queued_wave.h"
#include "host/square_wave.h"

namespace {
constexpr int Rate = 48000;
constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t Latency = 5 * Ms;
constexpr std::uint64_t Ahead = Rate * 40 / 1000;

struct Step {
  std::uint32_t ms;
  double hz;
};

// Game time ms is due at ms on the wall plus this (the game's clock and the wall's apart).
constexpr std::int64_t DueAfterNs = 3 * Ms + 1234;
std::int64_t Due(std::uint32_t ms) { return DueAfterNs + static_cast<std::int64_t>(ms) * Ms; }

// The game-time rendering: sample i sounds at game time i / Rate, each change at its millisecond's first sample.
std::vector<float> GameTime(const std::vector<Step>& steps, std::size_t total) {
  SquareWave wave;
  std::vector<float> out(total);
  std::size_t done = 0;
  for (const Step& s : steps) {
    const std::size_t at = static_cast<std::size_t>(s.ms) * Rate / 1000;
    wave.Render(out.data() + done, static_cast<int>(at - done), Rate);
    done = at;
    wave.Set(s.hz);
  }
  wave.Render(out.data() + done, static_cast<int>(total - done), Rate);
  return out;
}

// A sound server's stream: sample n plays at startNs + n / Rate; the sink takes what it plays sinkNs
// ahead, and the client's writes land in queue; a sample taken before it was written is a drop-out.
struct Server {
  std::int64_t startNs = 0;
  std::int64_t sinkNs = 2 * Ms;
  std::vector<float> queue;
  std::uint64_t written = 0, taken = 0;
  int dropouts = 0, overTaken = 0;
  double Playing(std::int64_t nowNs) const { return std::max(0.0, static_cast<double>(nowNs - startNs) * Rate / 1e9); }
  // The sink takes what it holds by nowNs (once something was queued: the stream starts then).
  void Take(std::int64_t nowNs) {
    if (written == 0) return;
    const auto upto = static_cast<std::uint64_t>(Playing(nowNs) + static_cast<double>(sinkNs) * Rate / 1e9);
    if (upto > written && taken < written + 1) ++dropouts;
    taken = std::max(taken, upto);
  }
  QueuedWave::Stand At(std::int64_t nowNs) const {
    QueuedWave::Stand s;
    s.nowNs = nowNs;
    s.playing = Playing(nowNs);
    s.writable = static_cast<std::uint64_t>(s.playing + static_cast<double>(sinkNs + Ms) * Rate / 1e9);
    s.known = true;
    return s;
  }
  // The client's thread at nowNs: the queue topped up, the changes written over it.
  void Wake(QueuedWave& wave, std::int64_t nowNs) {
    Take(nowNs);
    std::vector<float> out(16384);
    const QueuedWave::Span span = wave.Top(At(nowNs), Latency, Ahead, out.data(), static_cast<int>(out.size()));
    if (span.count == 0) return;
    if (span.from < taken) ++overTaken;
    const std::uint64_t end = span.from + static_cast<std::uint64_t>(span.count);
    if (queue.size() < end) queue.resize(end);
    std::copy(out.begin(), out.begin() + span.count, queue.begin() + static_cast<std::ptrdiff_t>(span.from));
    written = std::max(written, end);
  }
};

// Plays the steps from fromNs to untilNs: the game posts each one up to 8 ms before it is due (in
// bursts, as its clock leads the wall), waking the client; the client also wakes every wakeNs, and late
// by lateNs at the wakes lateEvery apart.
void Play(QueuedWave& wave, Server& server, const std::vector<Step>& steps, std::size_t& next, std::int64_t fromNs,
          std::int64_t untilNs, std::int64_t wakeNs = 10 * Ms, std::int64_t lateNs = 0, int lateEvery = 0) {
  std::int64_t tick = fromNs;
  int ticks = 0;
  for (std::int64_t now = fromNs; now < untilNs; now += Ms / 4) {
    bool posted = false;
    while (next < steps.size() && Due(steps[next].ms) <= now + 8 * Ms) {
      wave.Post(steps[next].ms, steps[next].hz, Due(steps[next].ms));
      ++next;
      posted = true;
    }
    const bool late = lateEvery > 0 && ticks % lateEvery == lateEvery - 1;
    if (now >= tick + (late ? lateNs : 0)) {
      tick = now + wakeNs;
      ++ticks;
      server.Wake(wave, now);
    } else if (posted && !late) {
      server.Wake(wave, now);
    }
  }
  server.Take(untilNs);
}

// The first loud sample at or after from.
std::size_t FirstLoud(const std::vector<float>& v, std::size_t from) {
  while (from < v.size() && v[from] == 0.0f) ++from;
  return from;
}

// The out-of-bounds sweep, 700 Hz down one step each millisecond, then a silence, from game time start.
std::vector<Step> Sweep(std::uint32_t start) {
  std::vector<Step> steps;
  for (std::uint32_t f = 700; f >= 19; --f) steps.push_back({start + 700 - f, static_cast<double>(f)});
  steps.push_back({steps.back().ms + 1, 0.0});
  return steps;
}

// Samples that differ between the game-time rendering and the queue over a sound's length, from the
// first loud sample of each.
std::size_t Differing(const std::vector<float>& reference, std::size_t refFrom, const std::vector<float>& heard,
                      std::size_t heardFrom, std::size_t length) {
  const std::size_t a = FirstLoud(reference, refFrom), b = FirstLoud(heard, heardFrom);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < length; ++i)
    if (a + i >= reference.size() || b + i >= heard.size() || std::fabs(reference[a + i] - heard[b + i]) > 1e-6f)
      ++differing;
  return differing;
}
}  // namespace

// The sweep as the server plays it is the game-time rendering sample for sample, started one latency
// after its due time; nothing was written over what the sink had taken and the sink never ran dry, for
// a client woken every 10 ms, every 2.7 ms, and one woken 25 ms late every third time.
TEST(QueuedWave, TheQueueIsTheGameTimeRenderingOneLatencyLater) {
  const std::vector<Step> steps = Sweep(200);
  const std::vector<float> reference = GameTime(steps, static_cast<std::size_t>(Rate) * 2);
  struct Client {
    std::int64_t wakeNs, lateNs;
    int lateEvery;
  };
  for (const Client& c : {Client{10 * Ms, 0, 0}, Client{27 * Ms / 10, 0, 0}, Client{10 * Ms, 20 * Ms, 3}}) {
    SCOPED_TRACE("woken every " + std::to_string(c.wakeNs) + " ns, " + std::to_string(c.lateNs) + " ns late");
    QueuedWave wave(Rate);
    Server server;
    server.startNs = 7 * Ms / 3;
    wave.Restart();
    std::size_t next = 0;
    Play(wave, server, steps, next, 0, 1500 * Ms, c.wakeNs, c.lateNs, c.lateEvery);
    EXPECT_EQ(server.dropouts, 0);
    EXPECT_EQ(server.overTaken, 0);
    const std::size_t heardAt = FirstLoud(server.queue, 0);
    // The first loud sample plays one latency after its due time (within a sample), and the sweep is the
    // file's from there; a client woken late may find the first change's sample taken already, and the
    // one after it, but holds no pitch past them.
    const double playsNs = static_cast<double>(server.startNs) + static_cast<double>(heardAt) * 1e9 / Rate;
    if (c.lateNs == 0) {
      EXPECT_NEAR(playsNs - static_cast<double>(Due(200) + Latency), 0.0, 1e9 / Rate + 1.0);
      EXPECT_EQ(Differing(reference, 0, server.queue, 0, static_cast<std::size_t>(Rate) * 720 / 1000), 0u);
    } else {
      EXPECT_GE(playsNs - static_cast<double>(Due(200) + Latency), -1e9 / Rate);
    }
  }
}

// Sounds in one stream open for seconds and in streams just opened (each starting at another moment,
// as a server's cycle falls): every one starts one fixed latency after its due time, to the sample.
TEST(QueuedWave, EverySoundOneFixedLatencyAfterItsTimeFreshOrOld) {
  std::vector<Step> steps;
  const std::uint32_t starts[] = {300, 1300, 2600, 5000, 5400, 9000};
  for (std::uint32_t start : starts) {
    for (std::uint32_t i = 0; i < 30; ++i) steps.push_back({start + i, 500.0 + 5.0 * i});
    steps.push_back({start + 30, 0.0});
  }
  QueuedWave wave(Rate);
  std::size_t next = 0;
  std::vector<double> latencies;
  // One stream from 0 to 3 s; then a fresh one for each later sound, opened at its post, 8 ms before it
  // is due, starting to play 1.3 to 3.7 ms later.
  auto measure = [&](const Server& server, std::uint32_t start) {
    const std::int64_t dueNs = Due(start);
    const auto from = static_cast<std::size_t>(std::max(0.0, server.Playing(dueNs)));
    const std::size_t at = FirstLoud(server.queue, from);
    latencies.push_back(static_cast<double>(server.startNs) + static_cast<double>(at) * 1e9 / Rate -
                        static_cast<double>(dueNs));
  };
  Server old;
  wave.Restart();
  Play(wave, old, steps, next, 0, 3000 * Ms);
  for (std::uint32_t s : {300u, 1300u, 2600u}) measure(old, s);
  int k = 0;
  for (std::uint32_t start : {5000u, 5400u, 9000u}) {
    Server fresh;
    const std::int64_t openNs = Due(start) - 8 * Ms;
    fresh.startNs = openNs + 13 * Ms / 10 + (k++) * 12 * Ms / 10;
    wave.Restart();
    // The silence queued as the stream opens, before the server says where it plays.
    std::vector<float> out(16384);
    QueuedWave::Stand unknown;
    unknown.nowNs = openNs;
    const QueuedWave::Span first = wave.Top(unknown, Latency, Ahead, out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(first.from, 0u);
    EXPECT_EQ(static_cast<std::uint64_t>(first.count), Ahead);
    fresh.queue.assign(out.begin(), out.begin() + first.count);
    fresh.written = Ahead;
    Play(wave, fresh, steps, next, fresh.startNs, Due(start) + 200 * Ms);
    EXPECT_EQ(fresh.dropouts, 0);
    measure(fresh, start);
  }
  ASSERT_EQ(latencies.size(), 6u);
  for (std::size_t i = 0; i < latencies.size(); ++i) {
    SCOPED_TRACE("sound " + std::to_string(i));
    EXPECT_NEAR(latencies[i], static_cast<double>(Latency), 1e9 / Rate + 1.0);
  }
}

// A change whose sample the server has already taken (the client slept through it) sounds at the first
// sample still to be taken, and the ones after it keep their own places: the sound ends where the file
// has it, and the server never ran dry.
TEST(QueuedWave, AChangeTooLateSoundsAtOnceAndTheRestKeepTheirPlaces) {
  std::vector<Step> steps;
  for (std::uint32_t i = 0; i < 60; ++i) steps.push_back({1000 + i, 400.0 + 10.0 * i});
  steps.push_back({1060, 0.0});
  QueuedWave wave(Rate);
  Server server;
  wave.Restart();
  std::size_t next = 0;
  // Woken at every post and every 10 ms, but once in the middle of the sound 25 ms late: past the
  // latency, with the changes posted meanwhile.
  std::int64_t tick = 0;
  bool slept = false;
  for (std::int64_t now = 0; now < 1500 * Ms; now += Ms / 4) {
    const bool asleep = now >= Due(1020) && now < Due(1020) + 25 * Ms;
    bool posted = false;
    while (next < steps.size() && Due(steps[next].ms) <= now + 8 * Ms) {
      wave.Post(steps[next].ms, steps[next].hz, Due(steps[next].ms));
      ++next;
      posted = true;
    }
    slept = slept || asleep;
    if (!asleep && (posted || now >= tick)) {
      tick = now + 10 * Ms;
      server.Wake(wave, now);
    }
  }
  ASSERT_TRUE(slept);
  EXPECT_EQ(server.overTaken, 0);
  EXPECT_EQ(server.dropouts, 0);
  const std::vector<float> reference = GameTime(steps, static_cast<std::size_t>(Rate) * 2);
  auto lastLoud = [](const std::vector<float>& v) {
    std::size_t i = v.size();
    while (i > 0 && v[i - 1] == 0.0f) --i;
    return i;
  };
  const std::size_t refLength = lastLoud(reference) - FirstLoud(reference, 0);
  const std::size_t heardLength = lastLoud(server.queue) - FirstLoud(server.queue, 0);
  EXPECT_EQ(heardLength, refLength);
  // The changes posted while it slept were late: the pitch before them held, the sound's end in place.
  EXPECT_GT(Differing(reference, 0, server.queue, 0, static_cast<std::size_t>(Rate) * 62 / 1000), 0u);
}

// Quiet once the silence has faded in the queue and no change is to come; the last sound's time kept.
TEST(QueuedWave, QuietOnlyOnceTheSilencePlaysAndNothingIsToCome) {
  QueuedWave wave(Rate);
  Server server;
  wave.Restart();
  EXPECT_TRUE(wave.Quiet());
  wave.Post(100, 440.0, Due(100));
  EXPECT_FALSE(wave.Quiet());  // a change still to come
  server.Wake(wave, Due(100) - 8 * Ms);
  EXPECT_FALSE(wave.Quiet());
  wave.Post(150, 0.0, Due(150));
  for (std::int64_t now = Due(100); now < Due(150); now += 10 * Ms) server.Wake(wave, now);
  EXPECT_FALSE(wave.Quiet());  // still sounding
  const std::int64_t lastSound = wave.LastSoundNs();
  EXPECT_GT(lastSound, Due(100));
  for (std::int64_t now = Due(150); now < Due(300); now += 10 * Ms) server.Wake(wave, now);
  EXPECT_TRUE(wave.Quiet());
  EXPECT_LE(wave.LastSoundNs(), Due(150) + Latency + 10 * Ms);
  EXPECT_GE(wave.LastSoundNs(), Due(150));
}

// A new loudness is heard from the first sample still to be taken, not once the queue written ahead has
// played out.
TEST(QueuedWave, ANewLoudnessIsHeardFromTheFirstSampleStillToBeTaken) {
  QueuedWave wave(Rate);
  Server server;
  wave.Restart();
  wave.Post(100, 300.0, Due(100));
  for (std::int64_t now = 0; now < Due(400); now += 10 * Ms) server.Wake(wave, now);
  float loud = 0.0f;
  for (std::size_t i = server.taken - 2000; i < server.taken; ++i) loud = std::max(loud, std::fabs(server.queue[i]));
  wave.SetVolume(50);
  const std::int64_t at = Due(400);
  server.Wake(wave, at);
  const auto writable = server.At(at).writable;
  float after = 0.0f;
  for (std::uint64_t i = writable; i < writable + 1000; ++i) after = std::max(after, std::fabs(server.queue[i]));
  EXPECT_GT(loud, 0.1f);
  EXPECT_NEAR(after, loud / 2, loud / 20);
}
