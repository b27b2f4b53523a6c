#!/usr/bin/env python3
"""The speaker as a sound server played it, against the game's own --wav file.

  speaker_heard.py record DEVICE OUT   records DEVICE (a sink's monitor) with parec at 4 ms of latency
                                       until SIGTERM: OUT.raw (float32, 48 kHz, mono) and OUT.clock
                                       (every read: the samples so far, the monotonic time it came)
  speaker_heard.py analyse OUT WAV LOG  compares the recording with the --wav file and the speaker's
                                       probe (RIMBLAZE_SPEAKER_LOG), prints the figures; with --check
                                       MEDIAN_MS P90_MS it exits 1 when a sound is not heard, the delay's
                                       median or p90 is over them, the device was let go less than
                                       a second after a tone or opened again with no tone asked for,
                                       a third of the sounds hold a pitch, or (with --no-dropouts
                                       after them) a sound has a drop-out in it;
                                       SPEAKER_HEARD_DETAIL=1 prints every sound's figures;
                                       SPEAKER_HEARD_FIGURES=FILE writes one line: the medians of the
                                       device closed and open (nan for none), the changes off their
                                       place and the drop-outs

The recording's clock: every read from parec is stamped on arrival; a sample arrives no sooner than
the server hands it over, so the earliest stamp less the samples since is the time of a sample.
"""
import array
import bisect
import os
import signal
import subprocess
import sys
import time
import wave

RATE = 48000
LOUD = 0.003  # above the first sample of a fade-in, far below a tone
MIN_SILENCE = RATE * 20 // 1000  # a sound ends at 20 ms of silence
LET_GO_NS = 1_000_000_000  # the least silence the device is let go after


def record(device, out):
    proc = subprocess.Popen(["parec", "-d", device, "--latency-msec=4", "--format=float32le", "--rate=%d" % RATE,
                             "--channels=1", "--raw"], stdout=subprocess.PIPE)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    total = 0
    reads = []
    with open(out + ".raw", "wb") as f:
        fd = proc.stdout.fileno()
        while not stop:
            try:
                data = os.read(fd, 4096)
            except InterruptedError:
                continue
            now = time.monotonic_ns()
            if not data:
                break
            f.write(data)
            total += len(data)
            reads.append((total // 4, now))
    proc.terminate()
    proc.wait()
    with open(out + ".clock", "w") as f:
        f.writelines("%d %d\n" % r for r in reads)


class Clock:
    """The monotonic time of a recorded sample: a read that holds the sample came no sooner than the server
    handed it over, so its stamp less the samples after it bounds the sample's time; the earliest bound over
    the reads of the next 100 ms is its time. Only reads after the sample: when a stream connects, the sink
    takes another block size and the monitor's samples come about 2 ms later for good, and a clock drawn
    from reads before that would time a sound just after it that much early."""

    def __init__(self, path):
        with open(path) as f:
            self.reads = [tuple(map(int, line.split())) for line in f if line.strip()]
        self.counts = [n for n, _ in self.reads]

    def zero(self, i):
        at = bisect.bisect_left(self.counts, i)
        near = [t - n * 1_000_000_000 // RATE for n, t in self.reads[at:at + 200] if n - i <= RATE // 10]
        if not near and self.reads:
            n, t = self.reads[min(at, len(self.reads) - 1)]
            near = [t - n * 1_000_000_000 // RATE]
        return min(near) if near else 0

    def time(self, i):
        return self.zero(i) + i * 1_000_000_000 // RATE


def sounds(x):
    """(start, end) of every run of sound, from the first loud sample to the last, 20 ms of quiet apart."""
    out, start, last = [], None, None
    for i, v in enumerate(x):
        if v > LOUD or v < -LOUD:
            if start is None:
                start = i
            elif i - last > MIN_SILENCE:
                out.append((start, last + 1))
                start = i
            last = i
    if start is not None:
        out.append((start, last + 1))
    return out


def first_loud(x, lo, hi):
    for i in range(max(0, lo), min(len(x), hi)):
        if x[i] > LOUD or x[i] < -LOUD:
            return i
    return None


def zero_runs(x, lo, hi):
    """The runs of 0.5 ms or more of exact zeros in x[lo:hi], and their length in ms."""
    runs, total, run = 0, 0.0, 0
    for j in range(lo, hi + 1):
        if j < hi and x[j] == 0.0:
            run += 1
            continue
        if run >= RATE // 2000:
            runs += 1
            total += run * 1000 / RATE
        run = 0
    return runs, total


def percentile(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))] if v else float("nan")


def analyse(out, wav_path, log_path, check, no_dropouts=False):
    detail = os.environ.get("SPEAKER_HEARD_DETAIL") == "1"
    rec = array.array("f")
    with open(out + ".raw", "rb") as f:
        data = f.read()
    rec.frombytes(data[:len(data) // 4 * 4])
    clock = Clock(out + ".clock")
    with wave.open(wav_path) as w:
        pcm = array.array("h", w.readframes(w.getnframes()))
    wav = array.array("f", (s / 32768.0 for s in pcm))
    tones = []  # (ms, hz, due, posted, open)
    openings = 0
    # The device is let go only after a silence, and taken again only for a tone: the moments of the
    # last change asked for and of the last closing, and the faults found.
    last_change_ns, closed_ns, wanted, opening_faults = None, None, False, []
    with open(log_path) as f:
        for line in f:
            p = line.split()
            if p[0] in ("tone", "now"):
                if p[0] == "tone":
                    tones.append((int(p[1]), float(p[2]), int(p[3]), int(p[4]), p[5] == "1"))
                last_change_ns = int(p[4])
                wanted = wanted or float(p[2]) > 0
            elif p[0] == "open":
                openings += 1
                # The device opened to see that there is one is let go before the first tone.
                if closed_ns is not None and tones and not wanted:
                    opening_faults.append("opened again %.0f ms after it was let go with no tone asked for"
                                          % ((int(p[4]) - closed_ns) / 1e6))
            elif p[0] == "close":
                closed_ns, wanted = int(p[4]), False
                if tones and last_change_ns is not None and closed_ns - last_change_ns < LET_GO_NS:
                    opening_faults.append("let go %.0f ms after a change" % ((closed_ns - last_change_ns) / 1e6))
    by_ms = {}
    for t in tones:
        by_ms.setdefault(t[0], t)  # the first change of a millisecond: the one that starts a sound
    delays = {"closed": [], "open": []}
    off_place, changes, dropouts, dropout_ms, missing = 0, 0, 0, 0.0, 0
    late_sounds, local_off, held = 0, 0, 0
    sound_list = sounds(wav)
    placed = []
    for start, end in sound_list:
        ms = start * 1000 // RATE
        tone = None
        for m in (ms, ms - 1, ms - 2):
            if m in by_ms and by_ms[m][1] > 0:
                tone = by_ms[m]
                break
        if tone is None:
            missing += 1
            continue
        lead = start - tone[0] * RATE // 1000  # the fade-in's first loud sample after the change's own
        guess = (tone[2] - clock.zero(0)) * RATE // 1_000_000_000
        expect = (tone[2] - clock.zero(guess)) * RATE // 1_000_000_000 + lead
        at = first_loud(rec, expect - RATE // 200, expect + RATE // 5)
        if at is None:
            missing += 1
            continue
        shift = at - start
        delay = (clock.time(at - lead) - tone[2]) / 1e6
        delays["open" if tone[4] else "closed"].append(delay)
        placed.append((start, end, shift, delay, tone))
    every = delays["closed"] + delays["open"]
    fixed = percentile(every, 0.5)
    rec_sounds = sounds(rec)
    for start, end, shift, delay, tone in placed:
        # Every change of the sound at its place: the sound starts at the session's latency within 1 ms,
        # and ends as long after it as in the file within 1 ms (a change placed late, or a gap, moves
        # every change after it, and the end). The wave's phase runs on from sound to sound, so the
        # samples themselves are not compared.
        inside = sorted({t[0] for t in tones if start <= t[0] * RATE // 1000 < end})
        changes += len(inside)
        rec_end = next((e for s0, e in rec_sounds if s0 <= start + shift < e), start + shift)
        late = abs(delay - fixed) > 1.0
        longer = abs((rec_end - start - shift) - (end - start)) > RATE // 1000
        late_sounds += late
        local_off += longer
        if late or longer:
            off_place += len(inside)
        # Drop-outs: runs of exact zeros inside the sound as heard, beyond the silences the file has there.
        heard_runs, heard_ms = zero_runs(rec, start + shift, rec_end)
        own_runs, own_ms = zero_runs(wav, start, end)
        if heard_runs > own_runs:
            dropouts += heard_runs - own_runs
            dropout_ms += heard_ms - own_ms
        if detail:
            print("  sound at game time %d ms: %s, %.2f ms after its time, %d drop-outs (%.1f ms), due at %d ns"
                  % (tone[0], "open" if tone[4] else "closed", delay, heard_runs - own_runs,
                     heard_ms - own_ms, tone[2]))
        elif longer:
            held += 1  # longer with no gap in it: a change placed late, a pitch held
    print("sounds in the --wav file: %d, found in the recording: %d, device openings: %d" %
          (len(sound_list), len(placed), openings))
    for kind in ("closed", "open"):
        v = delays[kind]
        if v:
            print("tone to output, device %-6s median %6.2f ms, p90 %6.2f ms, max %6.2f ms, min %6.2f ms (%d sounds)" %
                  (kind, percentile(v, 0.5), percentile(v, 0.9), max(v), min(v), len(v)))
        else:
            print("tone to output, device %-6s no sounds" % kind)
    print("changes more than 1 ms from their place: %d of %d (%d sounds start more than 1 ms off the median "
          "latency, %d end more than 1 ms off their start's)" % (off_place, changes, late_sounds, local_off))
    print("drop-outs (runs of 0.5 ms or more of exact zeros inside sounds): %d, %.1f ms in all" %
          (dropouts, dropout_ms))
    print("sounds longer or shorter than in the file by more than 1 ms with no drop-out in them: %d" % held)
    figures = os.environ.get("SPEAKER_HEARD_FIGURES")
    if figures:
        with open(figures, "w") as f:
            f.write("%.3f %.3f %d %d\n" % (percentile(delays["closed"], 0.5), percentile(delays["open"], 0.5),
                                           off_place, dropouts))
    if check is None:
        return 0
    failed = []
    if missing or not placed:
        failed.append("%d sounds not heard" % (missing if placed else len(sound_list)))
    for kind in ("closed", "open"):
        v = delays[kind]
        if v and (percentile(v, 0.5) > check[0] or percentile(v, 0.9) > check[1]):
            failed.append("device %s: median %.2f ms, p90 %.2f ms" % (kind, percentile(v, 0.5), percentile(v, 0.9)))
    # The device is held through the quiet between the sounds of a play and taken again only for a tone.
    failed += opening_faults[:3]
    # Pitches held (changes placed late) in more than a third of the sounds fail: a stream that places
    # its changes afresh holds nearly every sound's; a sound stretched once by a server that ran dry on
    # a loaded machine, a sound off the session's latency and a drop-out are reported only.
    if held * 3 > len(placed):
        failed.append("%d sounds with a change off its place" % held)
    if no_dropouts and dropouts:
        failed.append("%d drop-outs (%.1f ms) inside the sounds" % (dropouts, dropout_ms))
    for f in failed:
        print("FAIL: " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "record":
        record(sys.argv[2], sys.argv[3])
    elif len(sys.argv) in (5, 8, 9) and sys.argv[1] == "analyse":
        check = (float(sys.argv[6]), float(sys.argv[7])) if len(sys.argv) >= 8 and sys.argv[5] == "--check" else None
        no_dropouts = len(sys.argv) == 9 and sys.argv[8] == "--no-dropouts"
        sys.exit(analyse(sys.argv[2], sys.argv[3], sys.argv[4], check, no_dropouts))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
