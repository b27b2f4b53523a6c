// The speaker through the PulseAudio protocol: the connection, the stream taken at a tone and let go
// after a silence, and the queue topped up and written over on the client's own thread.
#include "host/pulse/pulse_speaker.h"

#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "machine/platform.h"

namespace {
std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint32_t BytesOf(std::uint64_t usec, int rate) {
  return static_cast<std::uint32_t>(usec * static_cast<std::uint64_t>(rate) / 1'000'000u * sizeof(float));
}
}  // namespace

struct PulseSpeaker::Calls {
  // The eventfd woke the client's thread: a change posted, a tone wanted.
  static void Woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self);
  // The top-up timer: the queue written on, and the stream let go after a silence.
  static void Ticked(pa_mainloop_api*, pa_time_event* e, const struct timeval*, void* self);
  // The stream or the connection changed state.
  static void StreamState(pa_stream* s, void* self);
  static void ContextState(pa_context* c, void* self);
  // The server's timing came in; the stream was corked.
  static void Timed(pa_stream* s, int success, void* self);
  static void Corked(pa_stream* s, int success, void* self);
};

bool PulseSpeaker::Open() {
  if (const char* path = std::getenv("RIMBLAZE_SPEAKER_LOG"); path != nullptr && *path != '\0')
    probe_ = std::fopen(path, "w");
  if (const char* ms = std::getenv("RIMBLAZE_SPEAKER_LET_GO_MS"); ms != nullptr && std::atoll(ms) > 0)
    letGoAfterNs_ = std::atoll(ms) * 1'000'000;
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  loop_ = pa_threaded_mainloop_new();
  if (wakeFd_ < 0 || loop_ == nullptr) {
    Close();
    return false;
  }
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  context_ = pa_context_new(api, "RimBlaze");
  if (context_ == nullptr || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    Close();
    return false;
  }
  pa_context_set_state_callback(context_, &Calls::ContextState, this);
  bool started = false;
  // The client's thread takes no signal: a quit signal must reach the main thread, to cut its sleep short.
  platform::WithSignalsBlocked([this, &started] { started = pa_threaded_mainloop_start(loop_) == 0; });
  if (!started) {
    Close();
    return false;
  }
  // The server answers at once or not at all: two seconds at most, at startup only.
  pa_context_state_t state = PA_CONTEXT_CONNECTING;
  for (int tries = 0; tries < 1000; ++tries) {
    pa_threaded_mainloop_lock(loop_);
    state = pa_context_get_state(context_);
    pa_threaded_mainloop_unlock(loop_);
    if (!PA_CONTEXT_IS_GOOD(state) || state == PA_CONTEXT_READY) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (state != PA_CONTEXT_READY) {
    Close();
    return false;
  }
  pa_threaded_mainloop_lock(loop_);
  woken_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &Calls::Woken, this);
  pa_threaded_mainloop_unlock(loop_);
  return true;
}

void PulseSpeaker::Close() {
  if (loop_ != nullptr) {
    pa_threaded_mainloop_lock(loop_);
    ending_ = true;
    CloseStream();
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    if (woken_ != nullptr) api->io_free(woken_);
    woken_ = nullptr;
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    context_ = nullptr;
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
  }
  if (wakeFd_ >= 0) close(wakeFd_);
  wakeFd_ = -1;
  WriteNotes();
  if (probe_ != nullptr) std::fclose(probe_);
  probe_ = nullptr;
}

void PulseSpeaker::Calls::ContextState(pa_context* c, void* self) {
  auto* speaker = static_cast<PulseSpeaker*>(self);
  // The server went away: the stream with it, and the game runs silent from here on.
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(c))) speaker->CloseStream();
}

void PulseSpeaker::Wake() {
  const std::uint64_t one = 1;
  if (wakeFd_ >= 0) (void)!write(wakeFd_, &one, sizeof one);
}

void PulseSpeaker::Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce) {
  if (loop_ == nullptr) return;
  Probe(atOnce ? "now" : "tone", ms, hz, dueNs, NowNs());
  wave_.Post(ms, hz, dueNs, atOnce);
  if (hz > 0.0) wanted_.store(true);
  Wake();
}

void PulseSpeaker::Set(std::uint32_t ms, double hz, std::int64_t dueNs) { Post(ms, hz, dueNs, false); }

void PulseSpeaker::SetNow(double hz) { Post(0, hz, 0, true); }

void PulseSpeaker::Calls::Woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
  auto* speaker = static_cast<PulseSpeaker*>(self);
  std::uint64_t count = 0;
  (void)!read(fd, &count, sizeof count);
  speaker->Raise();
  if (speaker->stream_ == nullptr || speaker->corked_) {
    if (speaker->wanted_.exchange(false)) speaker->OpenStream();
    return;
  }
  speaker->Pump();
}

void PulseSpeaker::Raise() {
  if (raised_) return;
  raised_ = true;
  // A thread of its own at a real-time priority where the system allows it, else the highest nice.
  sched_param param{};
  param.sched_priority = 10;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0) (void)setpriority(PRIO_PROCESS, 0, -11);
}

void PulseSpeaker::OpenStream() {
  if (context_ == nullptr || pa_context_get_state(context_) != PA_CONTEXT_READY) return;
  if (stream_ != nullptr && corked_) {
    // The stream let go before plays on from where it stopped, once the sink takes it again.
    if (pa_operation* op = pa_stream_cork(stream_, 0, nullptr, nullptr); op != nullptr) pa_operation_unref(op);
    corked_ = placing_ = timed_ = false;
    corkRead_ = readSeen_;
    Started();
    return;
  }
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, Rate, 1};
  stream_ = pa_stream_new(context_, "Speaker", &spec, nullptr);
  if (stream_ == nullptr) return;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = BytesOf(AskedUsec, Rate);
  attr.prebuf = BytesOf(AskedRequestUsec, Rate);
  attr.minreq = BytesOf(AskedRequestUsec, Rate);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  pa_stream_set_state_callback(stream_, &Calls::StreamState, this);
  // The timing is asked for at every top-up and taken as the server gives it: the library's interpolation
  // takes the stream's first answer (before the sink took anything) as seriously as the rest.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
    pa_stream_unref(stream_);
    stream_ = nullptr;
    return;
  }
  wave_.Restart();
  placing_ = timed_ = false;
}

void PulseSpeaker::Calls::StreamState(pa_stream* s, void* self) {
  auto* speaker = static_cast<PulseSpeaker*>(self);
  const pa_stream_state_t state = pa_stream_get_state(s);
  if (state == PA_STREAM_READY) {
    speaker->Started();
  } else if (!PA_STREAM_IS_GOOD(state)) {
    speaker->CloseStream();
  }
}

void PulseSpeaker::Started() {
  open_.store(true);
  openedNs_ = NowNs();
  Note('o', 0, 0, 0);
  // Silence queued at once starts a new stream; where it plays, the timing asked for tells.
  Pump();
  AskTiming();
  ticker_ = pa_context_rttime_new(context_, pa_rtclock_now() + WakeUsec, &Calls::Ticked, this);
}

void PulseSpeaker::Calls::Corked(pa_stream*, int, void* self) { static_cast<PulseSpeaker*>(self)->AskTiming(); }

void PulseSpeaker::Calls::Timed(pa_stream* s, int, void* self) {
  auto* speaker = static_cast<PulseSpeaker*>(self);
  const pa_timing_info* t = pa_stream_get_timing_info(s);
  if (t != nullptr) speaker->readSeen_ = std::max(speaker->readSeen_, static_cast<std::int64_t>(t->read_index));
  // Until the sink has taken the stream's first samples (or the first since it was let go) its latency
  // tells nothing of where they play.
  if (t != nullptr && !speaker->corked_ && t->playing != 0 && t->read_index > speaker->corkRead_) {
    // The server's time stamp is on the wall clock: taken to the monotonic one.
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    const std::int64_t realNs = static_cast<std::int64_t>(real.tv_sec) * 1'000'000'000 + real.tv_nsec;
    const std::int64_t stampNs = static_cast<std::int64_t>(t->timestamp.tv_sec) * 1'000'000'000 +
                                 static_cast<std::int64_t>(t->timestamp.tv_usec) * 1000;
    speaker->timedNs_ = stampNs - (realNs - NowNs());
    speaker->timedAt_ =
        static_cast<double>(t->read_index) / sizeof(float) - static_cast<double>(t->sink_usec) * Rate / 1e6;
    speaker->timed_ = true;
    speaker->Note('t', t->read_index / 4, static_cast<std::int64_t>(t->sink_usec), speaker->timedNs_);
  }
  speaker->Pump();
}

void PulseSpeaker::Calls::Ticked(pa_mainloop_api* api, pa_time_event* e, const struct timeval*, void* self) {
  auto* speaker = static_cast<PulseSpeaker*>(self);
  speaker->Pump();
  if (speaker->stream_ == nullptr) return;
  speaker->AskTiming();
  // Let go after a silence in which nothing sounded and nothing was asked for; a tone posted after
  // this look asks for a stream again.
  speaker->wanted_.store(false);
  const std::int64_t now = NowNs();
  if (speaker->wave_.Quiet() &&
      now - std::max(speaker->openedNs_, speaker->wave_.LastSoundNs()) >= speaker->letGoAfterNs_) {
    speaker->LetGo();
    if (speaker->wanted_.exchange(false)) speaker->OpenStream();
    return;
  }
  (void)api;
  pa_context_rttime_restart(pa_stream_get_context(speaker->stream_), e, pa_rtclock_now() + WakeUsec);
}

void PulseSpeaker::StopTicker() {
  if (ticker_ != nullptr && context_ != nullptr) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    api->time_free(ticker_);
  }
  ticker_ = nullptr;
}

void PulseSpeaker::LetGo() {
  StopTicker();
  // Corked, the stream wakes nobody and the server may let its sink sleep; the queue stays.
  if (pa_operation* op = pa_stream_cork(stream_, 1, &Calls::Corked, this); op != nullptr) pa_operation_unref(op);
  corked_ = true;
  open_.store(false);
  Note('c', 0, 0, 0);
}

void PulseSpeaker::CloseStream() {
  StopTicker();
  if (stream_ == nullptr) return;
  const bool wasOpen = !corked_;
  corked_ = false;
  corkRead_ = readSeen_ = 0;
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
  open_.store(false);
  if (wasOpen || ending_) Note(ending_ ? 'e' : 'c', 0, 0, 0);
}

void PulseSpeaker::AskTiming() {
  if (pa_operation* op = pa_stream_update_timing_info(stream_, &Calls::Timed, this); op != nullptr)
    pa_operation_unref(op);
}

void PulseSpeaker::Pump() {
  if (stream_ == nullptr || corked_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return;
  QueuedWave::Stand at;
  at.nowNs = NowNs();
  if (!placing_) {
    // Changes are placed once the server says where the stream plays; until then silence is queued.
    const pa_timing_info* t = pa_stream_get_timing_info(stream_);
    if (timed_ && t != nullptr) {
      placing_ = true;
      const std::int64_t sink = static_cast<std::int64_t>(t->configured_sink_usec) * 1000;
      // One latency for the session: a stream is never placed sooner than the ones before it.
      sinkNs_ = std::max(sinkNs_, sink);
      latencyNs_ = std::max(latencyNs_, sinkNs_ + MarginNs);
      Note('l', latencyNs_, sinkNs_, static_cast<std::int64_t>(t->configured_sink_usec));
    } else {
      AskTiming();
    }
  }
  if (placing_) {
    // Where the stream plays now: where it played when the server answered last, and the time since.
    at.known = true;
    at.playing = timedAt_ + static_cast<double>(at.nowNs - timedNs_) * Rate / 1e9;
    at.writable = static_cast<std::uint64_t>(
        std::max(0.0, at.playing + static_cast<double>(sinkNs_ + TakenMarginNs) * Rate / 1e9));
  }
  void* data = nullptr;
  std::size_t bytes = Room * sizeof(float);
  if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || data == nullptr) return;
  const int room = static_cast<int>(bytes / sizeof(float));
  const QueuedWave::Span span = wave_.Top(at, latencyNs_, AheadSamples, static_cast<float*>(data), room);
  if (span.count == 0) {
    pa_stream_cancel_write(stream_);
    return;
  }
  pa_stream_write(stream_, data, static_cast<std::size_t>(span.count) * sizeof(float), nullptr,
                  static_cast<std::int64_t>(span.from * sizeof(float)), PA_SEEK_ABSOLUTE);
  Note('w', static_cast<std::int64_t>(span.from), span.count, static_cast<std::int64_t>(at.playing));
}

void PulseSpeaker::Note(char kind, std::int64_t a, std::int64_t b, std::int64_t c) {
  if (probe_ == nullptr) return;
  const std::uint64_t at = notesPosted_.load(std::memory_order_relaxed);
  if (at - notesTaken_.load(std::memory_order_acquire) >= NotesKept) return;  // the game's thread is behind
  notes_[at % NotesKept] = Noted{kind, a, b, c, NowNs()};
  notesPosted_.store(at + 1, std::memory_order_release);
}

void PulseSpeaker::WriteNotes() {
  if (probe_ == nullptr) return;
  const std::uint64_t posted = notesPosted_.load(std::memory_order_acquire);
  std::uint64_t taken = notesTaken_.load(std::memory_order_relaxed);
  for (; taken != posted; ++taken) {
    const Noted& n = notes_[taken % NotesKept];
    if (n.kind == 'o') {
      std::fprintf(probe_, "open %d 0.000 0 %lld 1\n", static_cast<int>(AheadSamples), static_cast<long long>(n.ns));
    } else if (n.kind == 'c' || n.kind == 'e') {
      // The last one, as the game ends, says so: it comes whenever the game ends, not after a silence.
      std::fprintf(probe_, "%s 0 0.000 0 %lld 0\n", n.kind == 'c' ? "close" : "end", static_cast<long long>(n.ns));
    } else {
      std::fprintf(probe_, "%s %lld %lld %lld %lld\n",
                   n.kind == 'w'   ? "write"
                   : n.kind == 't' ? "timing"
                                   : "latency",
                   static_cast<long long>(n.a), static_cast<long long>(n.b), static_cast<long long>(n.c),
                   static_cast<long long>(n.ns));
    }
  }
  notesTaken_.store(taken, std::memory_order_release);
}

void PulseSpeaker::Probe(const char* what, std::uint32_t ms, double hz, std::int64_t dueNs, std::int64_t atNs) {
  if (probe_ == nullptr) return;
  WriteNotes();
  std::fprintf(probe_, "%s %u %.3f %lld %lld %d\n", what, ms, hz, static_cast<long long>(dueNs),
               static_cast<long long>(atNs), open_.load() ? 1 : 0);
}
