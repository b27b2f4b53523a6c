#!/usr/bin/python3
# The relay under load on loopback: the relay pinned to one core (taskset -c), pairs of UDP sides in worker
# processes on other cores, every side sending a packet of 80 bytes 100 times a second (as the game's
# heartbeat does), each stamped with the sending moment. For each number of pairs: the delay from send to
# receipt at p50/p99 through the relay, and the same between the same sockets sent directly (the bench's
# own cost), the added forwarding delay being the difference; lost packets counted; and how long the relay
# waited for its core while other programs ran on it (a shared machine's share of the delay).
# --carrier websocket or channel: the same with the pages' carriers (asyncio sides; their own costs count in).
#   relay_load.py [--pairs 100,200,300,400,500] [--seconds 5] [--relay-cpu N] [--workers 6] [--first-worker-cpu 2]
#                 [--carrier udp|websocket|channel]
import argparse
import multiprocessing
import os
import select
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "relay"))
import relay_sides as rs  # noqa: E402

PACKET = 80
RATE = 100  # packets a second per side


def open_pairs(port, count, direct):
    """count pairs of connected UDP sockets: paired through the relay, or (direct) to each other."""
    pairs = []
    for _ in range(count):
        a = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        b = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        for s in (a, b):
            s.bind(("127.0.0.1", 0))
            s.settimeout(5)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 20)
        if direct:
            a.connect(b.getsockname())
            b.connect(a.getsockname())
        else:
            a.connect(("127.0.0.1", port))
            b.connect(("127.0.0.1", port))
            a.send(b"Cbench")
            code = a.recv(100)[1:]
            b.send(b"J" + code)
            if a.recv(100) != b"P\x00" or b.recv(100) != b"P\x01":
                raise RuntimeError("a pair did not meet")
        pairs.append((a, b))
    return pairs


def worker(port, count, direct, seconds, cpu, start_at, out):
    os.sched_setaffinity(0, {cpu})
    pairs = open_pairs(port, count, direct)
    sides = [s for pair in pairs for s in pair]
    for s in sides:
        s.setblocking(False)
    poll = select.epoll()
    by_fd = {s.fileno(): s for s in sides}
    for fd in by_fd:
        poll.register(fd, select.EPOLLIN)
    period = 1e9 / RATE
    while time.time() < start_at:
        time.sleep(0.001)
    t0 = time.monotonic_ns()
    # Each side sends at a phase of its own within the period, as independent players would.
    due = [t0 + int(i * period / len(sides)) for i in range(len(sides))]
    end = t0 + int(seconds * 1e9)
    delays, sent, got = [], 0, 0
    padding = b"D" + b"\x00" * (PACKET - 9)
    while True:
        now = time.monotonic_ns()
        if now >= end + 200_000_000:
            break
        if now < end:
            for i, s in enumerate(sides):
                if due[i] <= now:
                    try:
                        s.send(padding + struct.pack("<q", now))
                        sent += 1
                    except BlockingIOError:
                        pass
                    due[i] += period
        wait = max(0, min(due) - time.monotonic_ns()) / 1e9 if now < end else 0.01
        for fd, _ in poll.poll(min(wait, 0.01)):
            s = by_fd[fd]
            while True:
                try:
                    data = s.recv(2048)
                except BlockingIOError:
                    break
                arrived = time.monotonic_ns()
                if len(data) == PACKET:
                    delays.append(arrived - struct.unpack("<q", data[-8:])[0])
                    got += 1
    out.send((delays, sent, got))
    for s in sides:
        s.close()


def async_worker(port, count, carrier, seconds, cpu, start_at, out):
    """The same over WebSockets or data channels (asyncio; the sides' own costs are in the delays, as no
    direct line between them stands in for the relay)."""
    import asyncio
    os.sched_setaffinity(0, {cpu})
    maker = rs.ws_side if carrier == "websocket" else rs.channel_side

    async def main():
        sides = []
        for _ in range(count):
            a, b = await maker(port), await maker(port)
            a.send(b"Cbench")
            code = (await a.recv(10))[1:]
            b.send(b"J" + code)
            if await a.recv(10) != b"P\x00" or await b.recv(10) != b"P\x01":
                raise RuntimeError("a pair did not meet")
            sides += [a, b]
        delays, counts = [], [0, 0]

        def heard(data):
            if len(data) == PACKET:
                delays.append(time.monotonic_ns() - struct.unpack("<q", data[-8:])[0])
                counts[1] += 1
        padding = b"D" + b"\x00" * (PACKET - 9)

        async def sender(side, phase):
            await asyncio.sleep(phase)
            due = time.monotonic()
            while due < end:
                side.send(padding + struct.pack("<q", time.monotonic_ns()))
                counts[0] += 1
                due += 1.0 / RATE
                await asyncio.sleep(max(0.0, due - time.monotonic()))
        for side in sides:
            side.on_frame = heard
        await asyncio.sleep(max(0.0, start_at - time.time()))
        end = time.monotonic() + seconds
        await asyncio.gather(*(sender(s, i / RATE / len(sides)) for i, s in enumerate(sides)))
        await asyncio.sleep(0.3)
        for side in sides:
            await side.close()
        return delays, counts[0], counts[1]
    out.send(asyncio.run(main()))


def run(port, pairs, direct, seconds, workers, first_cpu, probe=None, carrier="udp"):
    """The delays of one run; probe (if given) is called as the sides start sending and as they stop, and
    its two answers are returned too."""
    ctx = multiprocessing.get_context("fork")
    per = [pairs // workers + (1 if i < pairs % workers else 0) for i in range(workers)]
    start_at = time.time() + 1.0 + pairs / (300.0 if carrier == "udp" else 10.0)
    jobs = []
    for i, count in enumerate(per):
        if count == 0:
            continue
        mine, theirs = ctx.Pipe(False)
        if carrier == "udp":
            p = ctx.Process(target=worker, args=(port, count, direct, seconds, first_cpu + i, start_at, theirs))
        else:
            p = ctx.Process(target=async_worker, args=(port, count, carrier, seconds, first_cpu + i, start_at, theirs))
        p.start()
        jobs.append((p, mine))
    probes = []
    if probe:
        time.sleep(max(0.0, start_at - time.time()))
        probes.append(probe())
        time.sleep(seconds)
        probes.append(probe())
    delays, sent, got = [], 0, 0
    for p, pipe in jobs:
        d, s, g = pipe.recv()
        delays += d
        sent += s
        got += g
        p.join()
    delays.sort()
    at = (lambda q: delays[min(len(delays) - 1, int(q * len(delays)))] / 1e6) if delays else (lambda q: float("nan"))
    return {"p50": at(0.50), "p99": at(0.99), "max": at(1.0), "sent": sent, "lost": sent - got, "probes": probes}


def relay_waits(pid):
    """Nanoseconds the relay spent waiting for its core while it had work (others ran on it), from schedstat."""
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[1])


def relay_cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def quietest_cpu(avoid):
    """The core that was least busy over half a second (the machine may be shared), other than those in avoid."""
    def sample():
        with open("/proc/stat") as f:
            return {line.split()[0]: [int(v) for v in line.split()[1:]] for line in f if line[:3] == "cpu" and
                    line[3].isdigit()}
    first = sample()
    time.sleep(0.5)
    second = sample()
    idle = {int(name[3:]): (second[name][3] - first[name][3]) / max(1, sum(second[name]) - sum(first[name]))
            for name in second}
    return max((cpu for cpu in idle if cpu not in avoid and cpu in os.sched_getaffinity(0)), key=idle.get)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--pairs", default="100,200,300,400,500")
    p.add_argument("--seconds", type=float, default=5.0)
    p.add_argument("--relay-cpu", type=int, default=-1, help="the relay's core (default: the quietest)")
    p.add_argument("--workers", type=int, default=6)
    p.add_argument("--first-worker-cpu", type=int, default=2)
    p.add_argument("--carrier", choices=("udp", "websocket", "channel"), default="udp",
                   help="what the sides reach the relay over (the pages' carriers: no direct line to compare)")
    args = p.parse_args()
    workers = set(range(args.first_worker_cpu, args.first_worker_cpu + args.workers))
    if args.relay_cpu < 0:
        args.relay_cpu = quietest_cpu(workers)
    print("the relay on core %d, the sides on cores %s" % (args.relay_cpu, sorted(workers)))
    print("pairs  packets/s  relay CPU  relay kept off its core  through the relay p50/p99/max ms  direct p50/p99 ms"
          "  added p50/p99 ms  lost")
    limits = ["--no-webrtc"] if args.carrier != "channel" else ["--channels", "100000"]
    limits += ["--sides-per-address", "100000", "--rooms-per-address", "100000", "--rooms", "100000",
               "--frames-per-second", "1000"]
    for pairs in [int(n) for n in args.pairs.split(",")]:
        with rs.relay(*limits, cpu=args.relay_cpu) as (port, process):
            def probe():
                return time.monotonic(), relay_cpu_seconds(process.pid), relay_waits(process.pid)
            via = run(port, pairs, False, args.seconds, args.workers, args.first_worker_cpu, probe, args.carrier)
            (t0, cpu0, wait0), (t1, cpu1, wait1) = via["probes"]
            busy = (cpu1 - cpu0) / (t1 - t0)
            waited = (wait1 - wait0) / 1e6 / (t1 - t0)
        nothing = {"p50": float("nan"), "p99": float("nan")}
        direct = run(0, pairs, True, args.seconds, args.workers, args.first_worker_cpu) if args.carrier == "udp" \
            else nothing
        print("%5d  %9d  %8.0f%%  %15.1f ms/s  %10.3f / %.3f / %.3f  %12.3f / %.3f  %10.3f / %.3f  %d of %d" %
              (pairs, pairs * 2 * RATE, busy * 100, waited, via["p50"], via["p99"], via["max"], direct["p50"],
               direct["p99"], via["p50"] - direct["p50"], via["p99"] - direct["p99"], via["lost"], via["sent"]),
              flush=True)


if __name__ == "__main__":
    main()
