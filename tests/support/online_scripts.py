#!/usr/bin/env python3
"""Writes the two sides' scripts of an online check: the host's player lowers Play to, takes the options,
types his name; the joiner's types hers; then both shoot every two seconds (the host with Enter, which
also leaves the end screens with Space and n), and with --random each runs about at random too, so that a
whole match is played to its end; with --host-wasd the host's player also runs with W A S D and shoots
with the left Shift, the other player's keys, which must change nothing; with --joiner-arrows the joiner
plays with the first player's keys (the arrows, Enter, the keypad's Enter, either Ctrl), which must play
the second player as his own do; with --long-match Play to is lowered less, for a match of many points.
Usage: online_scripts.py HOST_SCRIPT JOIN_SCRIPT [--random SEED] [--host-wasd] [--joiner-arrows] [--long-match]"""
import random
import sys


def main():
    host_path, join_path = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    rng = random.Random(int(rest[rest.index("--random") + 1])) if "--random" in rest else None
    host_wasd = "--host-wasd" in rest
    arrows = "--joiner-arrows" in rest
    down_until = 5300 if "--long-match" in rest else 8000  # held less, Play to stays higher
    joiner_shots = ("Enter", "PadEnter", "Ctrl", "RightCtrl") if arrows else ("LeftShift",)
    joiner_runs = ("Up", "Left", "Down", "Right") if arrows else ("W", "A", "S", "D")
    host = ["5000 press Down", "%d release Down" % down_until, "8300 tap Enter", "8600 tap Enter", "8900 tap Enter",
            "9200 tap Enter", "9500 type jordan", "10100 tap Enter", "10600 shot title.png"]
    join = ["10400 type bird", "11000 tap Enter"]
    for t in range(16000, 400000, 2000):
        host += ["%d tap Enter" % t, "%d tap Space" % (t + 700), "%d tap n" % (t + 1400)]
        # The joiner shoots soon after the host did, and again late, when the host's player may hold the ball.
        join.append("%d tap %s" % (t + 300, joiner_shots[t // 2000 % len(joiner_shots)]))
        join.append("%d tap %s" % (t + 1800, joiner_shots[(t // 2000 + 1) % len(joiner_shots)]))
        if host_wasd:
            key = "WASD"[t // 2000 % 4]
            host += ["%d press %s" % (t + 100, key), "%d release %s" % (t + 1100, key), "%d tap LeftShift" % (t + 1200)]
        if rng:
            for keys, script in ((("Up", "Down", "Left", "Right"), host), (joiner_runs, join)):
                at = t + rng.randrange(0, 1500)
                key = rng.choice(keys)
                script += ["%d press %s" % (at, key), "%d release %s" % (at + rng.randrange(30, 450), key)]
    for path, lines in ((host_path, host), (join_path, join)):
        lines.sort(key=lambda line: int(line.split()[0]))
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
