// The speaker as a client of the PulseAudio protocol (a PulseAudio server, or PipeWire's): the queued
// wave written about 40 ms ahead of what plays, so a late wake-up never starves the server, and every
// change of tone written over the part of the queue the server has not taken, at the sample that plays
// one fixed latency after its due time by the server's own timing (where the stream plays, the sink's
// latency). The latency is the server's sink latency and a margin, the same for a stream just opened as
// for one open for minutes. A stream is opened at the first tone and let go (corked: nothing wakes, the
// server may let its sink sleep) after a second in which nothing sounded, and played on at the next tone. The game
// never waits: it posts into the wave's ring and wakes the client's thread through an eventfd; that thread takes no
// lock the game holds and allocates nothing of its own.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "host/queued_wave.h"
#include "host/speaker.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_io_event;
struct pa_time_event;
struct pa_mainloop_api;

class PulseSpeaker final : public Speaker {
 public:
  // Connects to the sound server; false (and nothing on stderr) when there is none, for another speaker.
  bool Open() override;
  void Close() override;
  void Set(std::uint32_t ms, double hz, std::int64_t dueNs) override;
  void SetNow(double hz) override;
  void SetVolume(int percent) override { wave_.SetVolume(percent); }
  ~PulseSpeaker() override { Close(); }

 private:
  static constexpr int Rate = 48000;
  // What is kept written past the sample playing: a wake-up this much late still finds sound queued.
  static constexpr std::uint64_t AheadSamples = Rate * 40 / 1000;
  // How often the client's thread tops the queue up while a stream is open (and looks for a silence).
  static constexpr std::uint64_t WakeUsec = 10'000;
  // The stream's own buffer asked of the server, whose sink then holds about a third of it.
  static constexpr std::uint64_t AskedUsec = 6'000, AskedRequestUsec = 1'000;
  // Between the server's sink latency and the latency of every change: the game posts a change up to a
  // millisecond after its due time, the client's thread wakes and writes, the server takes its next block.
  static constexpr std::int64_t MarginNs = 3'000'000;
  // The first sample still to be written over lies this far past what the sink holds.
  static constexpr std::int64_t TakenMarginNs = 1'000'000;
  static constexpr std::int64_t LetGoAfterNs = 1'000'000'000;
  static constexpr int Room = 16384;  // the samples one write may hold

  // The client's thread's calls from the server's library (the eventfd woke it, the top-up timer, the
  // stream or the connection changed state, the timing came in), in the source file.
  struct Calls;
  friend struct Calls;
  // Opens a stream for a tone, or plays on the one let go (the client's thread).
  void OpenStream();
  // The stream plays: its top-ups start (the client's thread).
  void Started();
  // Lets the stream go after a silence: corked, its top-ups stopped (the client's thread).
  void LetGo();
  void StopTicker();
  // Ends the stream (the client's thread).
  void CloseStream();
  // Asks the server where the stream plays (the client's thread).
  void AskTiming();
  // Writes what the queue needs now (the client's thread).
  void Pump();
  // Wakes the client's thread (any thread; never waits).
  void Wake();
  // Raises the client's thread, once.
  void Raise();
  void Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce);
  // With RIMBLAZE_SPEAKER_LOG=FILE, one line for every change asked for (the game's thread), and the
  // client's openings, closings and writes, which it posts into a ring the game's thread writes out.
  void Probe(const char* what, std::uint32_t ms, double hz, std::int64_t dueNs, std::int64_t atNs);
  void Note(char kind, std::int64_t a, std::int64_t b, std::int64_t c);
  void WriteNotes();

  QueuedWave wave_{Rate};
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_io_event* woken_ = nullptr;
  pa_time_event* ticker_ = nullptr;
  int wakeFd_ = -1;
  std::atomic<bool> wanted_{false};  // a tone was posted while no stream was open
  std::atomic<bool> open_{false};    // a stream is open
  bool placing_ = false;             // the stream's timing is known: changes are placed
  bool corked_ = false;              // let go after a silence
  std::int64_t readSeen_ = 0;        // the last of the server's read index seen
  std::int64_t corkRead_ = 0;        // that when the stream was let go
  bool timed_ = false;               // the server said where the stream plays:
  double timedAt_ = 0.0;             // the sample playing
  std::int64_t timedNs_ = 0;         // at this time
  bool ending_ = false;              // the speaker closes for good
  bool raised_ = false;
  std::int64_t openedNs_ = 0;
  std::int64_t letGoAfterNs_ = LetGoAfterNs;
  std::int64_t latencyNs_ = 0;  // the one latency of every change, once a stream has told the sink's
  std::int64_t sinkNs_ = 0;
  std::FILE* probe_ = nullptr;
  struct Noted {
    char kind = 0;
    std::int64_t a = 0, b = 0, c = 0, ns = 0;
  };
  static constexpr std::uint64_t NotesKept = 4096;
  std::array<Noted, NotesKept> notes_{};
  std::atomic<std::uint64_t> notesPosted_{0}, notesTaken_{0};
};
