#!/usr/bin/env python3
"""A small UDP relay for the online checks, speaking the relay's frames (C create, J join, D data, G gone,
K keepalive), with a link of its own between the two sides of each room: a delay each way, a share of the
data frames lost each way, and on request hostile frames sent to each side among the real ones. It stands
in for a network that this machine's kernel cannot shape (no netem) and keeps the checks unprivileged.

Usage: test_relay.py --port-file FILE [--delay-ms MS] [--jitter-ms MS] [--loss P] [--hostile] [--seed N]
"""
import argparse
import heapq
import os
import random
import select
import socket
import time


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--delay-ms", type=float, default=0.0)
    ap.add_argument("--jitter-ms", type=float, default=0.0)
    ap.add_argument("--loss", type=float, default=0.0)
    ap.add_argument("--hostile", action="store_true")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--quit-after", type=float, default=600.0)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(sock.getsockname()[1]))
    os.replace(tmp, args.port_file)
    rooms = {}  # code -> [creator address, joiner address or None]
    peer = {}  # address -> the other side's address
    queue = []  # (due, n, frame, address)
    sent_at = {}  # address -> the data frames it sent, for replaying an old one
    n = 0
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
    main()
