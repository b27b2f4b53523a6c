#!/usr/bin/env python3
"""A small UDP relay for the online checks, speaking the relay's frames (C create, J join, D data, G gone,
K keepalive), with a link of its own between the two sides of each room: a delay each way, a share of the
data frames lost each way, and on request hostile frames sent to each side among the real ones. It stands
in for a network that this machine's kernel cannot shape (no netem) and keeps the checks unprivileged.

Usage: test_relay.py --port-file FILE [--host ADDRESS] [--delay-ms MS] [--delay-later S:MS] [--jitter-ms MS]
                     [--loss P] [--hostile] [--seed N]
(--host: the address to listen on, 127.0.0.1 unless told, 0.0.0.0 in a network namespace of its own.)
With --hostile-at PORT it is no relay but a hostile neighbour of one (the game's own relay at PORT on
loopback): from addresses of its own it sends it every kind of bad frame and floods a room of its own until
--quit-after seconds have passed or it is ended, then pairs a fresh room and prints "served" if that room
still forwards.
"""
import argparse
import heapq
import os
import random
import re
import select
import signal
import socket
import sys
import time
import urllib.request


def hostile_frames(payload, rng):
    """Frames a hostile peer or network might send in the place of a real data frame."""
    out = [b"D", b"D" + payload[:5], b"D" + payload + b"\x00" * 8, b"D" + bytes(rng.randrange(256) for _ in range(40)),
           b"D" + b"\xff" * 1300]
    if len(payload) >= 10:
        wrong_session = bytearray(payload)
        wrong_session[5] ^= 0x5A
        out.append(b"D" + bytes(wrong_session))
        wrong_side = bytearray(payload)
        wrong_side[4] ^= 1
        out.append(b"D" + bytes(wrong_side))
        flipped = bytearray(payload)
        flipped[rng.randrange(len(flipped))] ^= 1 << rng.randrange(8)
        out.append(b"D" + bytes(flipped))
    return out


def relay_page(port):
    """The relay's page at HTTP GET / (its counts)."""
    with urllib.request.urlopen("http://127.0.0.1:%d/" % port, timeout=5) as answer:
        return answer.read().decode()


def udp_side(host):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((host, 0))
    sock.settimeout(2.0)
    return sock


def answer(sock, kinds):
    """The next frame of one of kinds, or None."""
    try:
        while True:
            data = sock.recv(2048)
            if data[:1] in kinds:
                return data
    except OSError:
        return None


def pair_at(relay, host):
    """Two sides from host paired in a room of their own at the relay, or None."""
    a, b = udp_side(host), udp_side(host)
    a.sendto(b"CRimBlaze-hostile", relay)
    made = answer(a, (b"R",))
    if not made:
        return None
    b.sendto(b"J" + made[1:], relay)
    if answer(b, (b"P",)) is None or answer(a, (b"P",)) is None:
        return None
    return a, b


def hostile_neighbour(port, seconds, rng):
    """Bad frames and a flood at the relay from 127.0.0.2 while the game plays; afterwards whether a new room
    at 127.0.0.3 still forwards."""
    relay = ("127.0.0.1", port)
    stop = [False]
    signal.signal(signal.SIGTERM, lambda *_: stop.__setitem__(0, True))
    lone = udp_side("127.0.0.2")
    flood = pair_at(relay, "127.0.0.2")
    if flood is None:
        print("no room for the flood")
        return 1
    sent = 0
    end = time.monotonic() + seconds
    bad = [b"", b"Z", b"Dbefore pairing", b"C", b"C\x00\x01", b"C" + b"x" * 65, b"J", b"J\xff\xfe", b"P\x00", b"G",
           b"R" + b"A" * 10, b"E"]
    while not stop[0] and time.monotonic() < end:
        for frame in bad:
            lone.sendto(frame, relay)
        lone.sendto(b"J" + "".join(rng.choice("ABCDEFGHJKMNPQRSTWXYZ23456789") for _ in range(10)).encode(), relay)
        flood[0].sendto(b"C" + b"second", relay)  # a second create on a side already in a room
        for _ in range(40):  # 2000 frames a second from one side, five times what it may send
            flood[0].sendto(b"D" + bytes(rng.randrange(256) for _ in range(rng.choice((1, 80, 1200)))), relay)
            flood[0].sendto(b"D" + b"\xff" * 1300, relay)
        sent += len(bad) + 82
        time.sleep(0.02)
    fresh = pair_at(relay, "127.0.0.3")
    if fresh is None:
        print("no new room after %d hostile frames: %s" % (sent, relay_page(port)))
        return 1
    fresh[0].sendto(b"Dhello", relay)
    got = answer(fresh[1], (b"D",))
    counts = re.findall(r'id="([a-z-]+)">(\d+)<', relay_page(port))
    print("%s after %d hostile frames; relay: %s" % ("served" if got == b"Dhello" else "not forwarded", sent,
                                                     ", ".join("%s %s" % c for c in counts)))
    return 0 if got == b"Dhello" else 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--delay-ms", type=float, default=0.0)
    ap.add_argument("--jitter-ms", type=float, default=0.0)
    ap.add_argument("--loss", type=float, default=0.0)
    ap.add_argument("--hostile", action="store_true")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--quit-after", type=float, default=600.0)
    ap.add_argument("--hostile-at", type=int, default=0)
    ap.add_argument("--delay-later", default="",
                    help="S:MS: the delay each way becomes MS, S seconds after the first data")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    if args.hostile_at:
        return hostile_neighbour(args.hostile_at, args.quit_after, rng)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((args.host, 0))
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(sock.getsockname()[1]))
    os.replace(tmp, args.port_file)
    rooms = {}  # code -> [creator address, joiner address or None]
    peer = {}  # address -> the other side's address
    queue = []  # (due, n, frame, address)
    sent_at = {}  # address -> the data frames it sent, for replaying an old one
    n = 0
    first_data = 0.0
    end = time.monotonic() + args.quit_after

    def later(frame, addr, delay):
        nonlocal n
        n += 1
        heapq.heappush(queue, (time.monotonic() + delay, n, frame, addr))

    while time.monotonic() < end:
        timeout = 0.05
        if queue:
            timeout = max(0.0, min(timeout, queue[0][0] - time.monotonic()))
        ready, _, _ = select.select([sock], [], [], timeout)
        now = time.monotonic()
        while queue and queue[0][0] <= now:
            _, _, frame, addr = heapq.heappop(queue)
            sock.sendto(frame, addr)
        if not ready:
            continue
        try:
            data, addr = sock.recvfrom(2048)
        except OSError:
            continue
        if not data:
            continue
        kind, payload = data[:1], data[1:]
        if kind == b"C":
            code = "%06d" % rng.randrange(10 ** 6)
            rooms[code] = [addr, None]
            sock.sendto(b"R" + code.encode(), addr)
        elif kind == b"J":
            room = rooms.get(payload.decode("ascii", "replace"))
            if room is None:
                sock.sendto(b"Eno such room", addr)
            elif room[1] is not None and room[1] != addr:
                sock.sendto(b"Eroom full", addr)
            else:
                room[1] = addr
                peer[room[0]] = addr
                peer[addr] = room[0]
                sock.sendto(b"P\x00", room[0])
                sock.sendto(b"P\x01", addr)
        elif kind == b"D" and addr in peer and len(payload) <= 1200:
            to = peer[addr]
            if args.delay_later:
                after, later_ms = (float(v) for v in args.delay_later.split(":"))
                first_data = first_data or now
                if now - first_data >= after:
                    args.delay_ms = later_ms
            if rng.random() >= args.loss:
                delay = (args.delay_ms + rng.uniform(0, args.jitter_ms)) / 1000.0
                later(b"D" + payload, to, delay)
            if args.hostile and rng.random() < 0.05:
                for frame in hostile_frames(payload, rng):
                    later(frame, to, args.delay_ms / 1000.0)
                old = sent_at.get(addr)
                if old:
                    later(b"D" + old[rng.randrange(len(old))], to, args.delay_ms / 1000.0)  # a replayed packet
            sent_at.setdefault(addr, []).append(payload)
            if len(sent_at[addr]) > 200:
                del sent_at[addr][:100]
        elif kind == b"K":
            pass


if __name__ == "__main__":
    sys.exit(main())
