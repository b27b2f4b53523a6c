#!/usr/bin/env python3
"""Measures the link between two sides of the online checks as the game's packets cross it: through the
relay's rooms (C create, J join, D data), each side where a player's game would be (in a network namespace
of its own in the namespace checks). The maker sends numbered data frames at a steady rate, the joiner
sends each one it gets straight back; the round trip is timed at the maker, and the counts give the loss
each way.

Usage: link_probe.py make RELAY CODE_FILE [--count N] [--rate PER_S]
         prints: sent=N echoed=E rtt_p50_ms=X rtt_p99_ms=Y
       link_probe.py join RELAY CODE_FILE
         prints: got=G (when nothing came for 2 s after the first, or after 60 s)
RELAY is HOST:PORT; CODE_FILE is where the maker writes the room's code and the joiner reads it.
"""
import argparse
import os
import socket
import struct
import sys
import time

PROBE = struct.Struct("!Id")  # the probe's number, the maker's clock when it was sent


def open_side(relay):
    host, port = relay.rsplit(":", 1)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.connect((host, int(port)))
    sock.settimeout(0.2)
    return sock


def ask(sock, frame, kinds, seconds=10.0):
    """Sends frame every 200 ms until a frame of one of kinds comes back; returns it, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        sock.send(frame)
        try:
            while True:
                data = sock.recv(2048)
                if data[:1] in kinds:
                    return data
        except socket.timeout:
            continue
    return None


def make(args):
    sock = open_side(args.relay)
    made = ask(sock, b"Clink-probe", (b"R",))
    if made is None:
        print("no room from the relay", file=sys.stderr)
        return 1
    tmp = args.code_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(made[1:].decode())
    os.replace(tmp, args.code_file)
    sock.settimeout(30.0)
    try:
        while sock.recv(2048)[:1] != b"P":
            pass
    except socket.timeout:
        print("nobody joined the probe's room", file=sys.stderr)
        return 1
    sock.setblocking(False)
    rtts = []
    every = 1.0 / args.rate
    start = time.monotonic()
    sent = 0
    last_due = start + args.count * every + 1.0  # a second for the last echoes
    while True:
        now = time.monotonic()
        if sent < args.count and now >= start + sent * every:
            sock.send(b"D" + PROBE.pack(sent, now))
            sent += 1
            continue
        if sent == args.count and now >= last_due:
            break
        try:
            data = sock.recv(2048)
        except BlockingIOError:
            time.sleep(0.0005)
            continue
        if data[:1] == b"D" and len(data) == 1 + PROBE.size:
            _, at = PROBE.unpack(data[1:])
            rtts.append((time.monotonic() - at) * 1000.0)
    rtts.sort()
    if not rtts:
        print("sent=%d echoed=0 rtt_p50_ms=0 rtt_p99_ms=0" % sent)
        return 0
    p50 = rtts[len(rtts) // 2]
    p99 = rtts[min(len(rtts) - 1, len(rtts) * 99 // 100)]
    print("sent=%d echoed=%d rtt_p50_ms=%.1f rtt_p99_ms=%.1f" % (sent, len(rtts), p50, p99))
    return 0


def join(args):
    end = time.monotonic() + 60.0
    while not os.path.exists(args.code_file):
        if time.monotonic() > end:
            print("no room code to join", file=sys.stderr)
            return 1
        time.sleep(0.05)
    with open(args.code_file) as f:
        code = f.read().strip()
    sock = open_side(args.relay)
    if ask(sock, b"J" + code.encode(), (b"P",)) is None:
        print("the relay did not pair the probe", file=sys.stderr)
        return 1
    got = 0
    sock.settimeout(30.0)  # until the first probe; then 2 s without one ends it
    while time.monotonic() < end:
        try:
            data = sock.recv(2048)
        except socket.timeout:
            break
        if data[:1] == b"D":
            got += 1
            sock.send(data)
            sock.settimeout(2.0)
    print("got=%d" % got)
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("role", choices=("make", "join"))
    ap.add_argument("relay")
    ap.add_argument("code_file")
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--rate", type=float, default=400.0)
    args = ap.parse_args()
    return make(args) if args.role == "make" else join(args)


if __name__ == "__main__":
    sys.exit(main())
