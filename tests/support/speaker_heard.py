#!/usr/bin/env python3
"""The speaker as a sound server played it, against the game's own --wav file.

  speaker_heard.py record DEVICE OUT   records DEVICE (a sink's monitor) with parec at 2 ms of latency
                                       until SIGTERM: OUT.raw (float32, 48 kHz, mono) and OUT.clock
                                       (the monotonic time of the first sample)
  speaker_heard.py analyse OUT WAV LOG  compares the recording with the --wav file and the speaker's
                                       probe (RIMBLAZE_SPEAKER_LOG), prints the figures; with --check
                                       MEDIAN_MS P90_MS it exits 1 when a target is missed

The recording's clock: every read from parec is stamped on arrival; a sample arrives no sooner than
the server hands it over, so the earliest stamp less its place in the stream is the time of sample 0.
"""
import array
import os
import signal
import subprocess
import sys
import time
import wave

RATE = 48000
LOUD = 0.003  # above the first sample of a fade-in, far below a tone
MIN_SILENCE = RATE * 20 // 1000  # a sound ends at 20 ms of silence
TOLERANCE = 0.002  # mean sample difference still the same wave (16-bit file against float stream)


def record(device, out):
    proc = subprocess.Popen(["parec", "-d", device, "--latency-msec=2", "--format=float32le", "--rate=%d" % RATE,
                             "--channels=1", "--raw"], stdout=subprocess.PIPE)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    best = None
    total = 0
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
            first = now - (total // 4) * 1_000_000_000 // RATE
            best = first if best is None or first < best else best
    proc.terminate()
    proc.wait()
    with open(out + ".clock", "w") as f:
        f.write("%d\n" % (best or 0))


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


def mismatch(rec, wav, at, shift, lo, hi):
    """Mean difference of the recording shifted by shift from the file over the file's samples [at+lo, at+hi)."""
    n, total = 0, 0.0
    for k in range(at + lo, at + hi):
        j = k + shift
        if k < 0 or k >= len(wav) or j < 0 or j >= len(rec):
            continue
        total += abs(rec[j] - wav[k])
        n += 1
    return total / n if n else 1.0


def percentile(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))] if v else float("nan")


def analyse(out, wav_path, log_path, check):
    rec = array.array("f")
    with open(out + ".raw", "rb") as f:
        data = f.read()
    rec.frombytes(data[:len(data) // 4 * 4])
    with open(out + ".clock") as f:
        clock = int(f.read())
    with wave.open(wav_path) as w:
        pcm = array.array("h", w.readframes(w.getnframes()))
    wav = array.array("f", (s / 32768.0 for s in pcm))
    tones = []  # (ms, hz, due, posted, open)
    openings = 0
    with open(log_path) as f:
        for line in f:
            p = line.split()
            if p[0] == "tone":
                tones.append((int(p[1]), float(p[2]), int(p[3]), int(p[4]), p[5] == "1"))
            elif p[0] == "open":
                openings += 1
    by_ms = {}
    for t in tones:
        by_ms.setdefault(t[0], t)  # the first change of a millisecond: the one that starts a sound
    delays = {"closed": [], "open": []}
    off_place, changes, dropouts, dropout_ms, missing = 0, 0, 0, 0.0, 0
    late_sounds, local_off = 0, 0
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
        expect = (tone[2] - clock) * RATE // 1_000_000_000 + lead
        at = first_loud(rec, expect - RATE // 200, expect + RATE // 5)
        if at is None:
            missing += 1
            continue
        shift = at - start
        delay = (clock + (at - lead) * 1_000_000_000 // RATE - tone[2]) / 1e6
        delays["open" if tone[4] else "closed"].append(delay)
        placed.append((start, end, shift, delay, tone))
    every = delays["closed"] + delays["open"]
    fixed = percentile(every, 0.5)
    for start, end, shift, delay, tone in placed:
        # Every change of the sound at its place: the wave around it is the file's, shifted by the
        # sound's own latency within 1 ms, and the sound's latency is the session's within 1 ms.
        inside = sorted({t[0] for t in tones if start <= t[0] * RATE // 1000 < end})
        late = abs(delay - fixed) > 1.0
        late_sounds += late
        for i, ms in enumerate(inside):
            at = ms * RATE // 1000
            nxt = inside[i + 1] * RATE // 1000 if i + 1 < len(inside) else end
            prev = inside[i - 1] * RATE // 1000 if i > 0 else start
            lo, hi = -min(at - prev, 48), max(1, min(nxt - at, 240))
            changes += 1
            local = min(mismatch(rec, wav, at, shift + d, lo, hi) for d in range(-48, 49, 4)) > TOLERANCE
            local_off += local
            if late or local:
                off_place += 1
        # Drop-outs: runs of exact zeros in the recording where the file sounds.
        run = 0
        for k in range(start, end):
            j = k + shift
            if 0 <= j < len(rec) and rec[j] == 0.0 and wav[k] != 0.0:
                run += 1
            else:
                if run >= 24:
                    dropouts += 1
                    dropout_ms += run * 1000 / RATE
                run = 0
        if run >= 24:
            dropouts += 1
            dropout_ms += run * 1000 / RATE
    print("sounds in the --wav file: %d, found in the recording: %d, device openings: %d" %
          (len(sound_list), len(placed), openings))
    for kind in ("closed", "open"):
        v = delays[kind]
        if v:
            print("tone to output, device %-6s median %6.2f ms, p90 %6.2f ms, max %6.2f ms, min %6.2f ms (%d sounds)" %
                  (kind, percentile(v, 0.5), percentile(v, 0.9), max(v), min(v), len(v)))
        else:
            print("tone to output, device %-6s no sounds" % kind)
    print("changes more than 1 ms from their place: %d of %d (%d sounds start more than 1 ms off the median's "
          "latency; %d changes more than 1 ms from their place in their sound)" %
          (off_place, changes, late_sounds, local_off))
    print("drop-outs (runs of 0.5 ms or more of exact zeros inside sounds): %d, %.1f ms in all" %
          (dropouts, dropout_ms))
    if check is None:
        return 0
    failed = []
    if missing or not placed:
        failed.append("%d sounds not heard" % (missing if placed else len(sound_list)))
    for kind in ("closed", "open"):
        v = delays[kind]
        if v and (percentile(v, 0.5) > check[0] or percentile(v, 0.9) > check[1]):
            failed.append("device %s: median %.2f ms, p90 %.2f ms" % (kind, percentile(v, 0.5), percentile(v, 0.9)))
    if off_place:
        failed.append("%d changes off their place" % off_place)
    if dropouts:
        failed.append("%d drop-outs" % dropouts)
    for f in failed:
        print("FAIL: " + f)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "record":
        record(sys.argv[2], sys.argv[3])
    elif len(sys.argv) in (5, 8) and sys.argv[1] == "analyse":
        check = (float(sys.argv[6]), float(sys.argv[7])) if len(sys.argv) == 8 and sys.argv[5] == "--check" else None
        sys.exit(analyse(sys.argv[2], sys.argv[3], sys.argv[4], check))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
