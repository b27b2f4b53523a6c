#!/usr/bin/python3
# The relay's rooms apart from any carrier, on a clock of the test's own: codes, pairing, forwarding only
# between the two sides of a room, the limits, idle sides and rooms left waiting.
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "relay"))
import rooms as rm  # noqa: E402


class Heard:
    """A side that keeps what the relay sends it."""

    def __init__(self, rooms, address="10.0.0.1"):
        self.got = []
        self.dropped = False
        self.side = rm.Side(address, self.got.append, self.drop)
        self.admitted = rooms.admit(self.side)

    def drop(self):
        self.dropped = True


def pair(rooms, a="10.0.0.1", b="10.0.0.2"):
    first, second = Heard(rooms, a), Heard(rooms, b)
    rooms.frame(first.side, b"Cbuild-1")
    code = first.got.pop()[1:]
    rooms.frame(second.side, b"J" + code)
    return first, second, code


class RoomsTest(unittest.TestCase):
    def setUp(self):
        self.rooms = rm.Rooms()
        self.rooms.tick(1000.0)

    def test_codes_are_long_random_and_free_of_look_alikes(self):
        codes = set()
        for i in range(2000):
            h = Heard(self.rooms, "10.1.%d.%d" % (i // 250, i % 250))
            self.rooms.frame(h.side, b"Cb")
            codes.add(h.got[-1][1:].decode())
        self.assertEqual(len(codes), 2000)
        for code in codes:
            self.assertEqual(len(code), rm.CODE_LENGTH)
            self.assertTrue(set(code) <= set(rm.CODE_ALPHABET), code)
        self.assertFalse(set("01OILUV") & set(rm.CODE_ALPHABET))
        import math
        self.assertGreaterEqual(rm.CODE_LENGTH * math.log2(len(rm.CODE_ALPHABET)), 40)
        used = set("".join(codes))
        self.assertEqual(used, set(rm.CODE_ALPHABET))  # every letter drawn: not a fixed few

    def test_pairing_tells_both_their_side_and_forwards_both_ways(self):
        first, second, code = pair(self.rooms)
        self.assertEqual(first.got, [b"P\x00"])
        self.assertEqual(second.got, [b"P\x01"])
        packet = b"D" + bytes(range(256)) * 4 + b"x" * 176  # 1200 bytes of payload
        self.rooms.frame(first.side, packet)
        self.rooms.frame(second.side, b"Dback")
        self.assertEqual(second.got[-1], packet)
        self.assertEqual(first.got[-1], b"Dback")

    def test_a_code_is_found_whatever_its_case_and_spaces(self):
        first, second = Heard(self.rooms), Heard(self.rooms, "10.0.0.9")
        self.rooms.frame(first.side, b"Cb")
        code = first.got[0][1:]
        self.rooms.frame(second.side, b"J" + code.lower())
        self.assertEqual(second.got, [b"P\x01"])

    def test_what_is_never_forwarded(self):
        first, second, code = pair(self.rooms)
        stranger = Heard(self.rooms, "10.0.0.3")
        cases = [(stranger, b"Dnot in the room"), (first, b"D" + b"y" * 1201), (first, b""), (first, b"Z123"),
                 (first, b"K with payload"), (first, b"C" + b"b" * 65), (first, b"Jxx"), (first, b"R"), (first, b"G"),
                 (first, b"P\x01"), (first, b"E")]
        for who, frame in cases:
            before = (len(first.got), len(second.got), len(stranger.got))
            self.rooms.frame(who.side, frame)
            self.assertEqual((len(first.got), len(second.got), len(stranger.got)), before, frame[:20])

    def test_join_answers(self):
        first, second, code = pair(self.rooms)
        third = Heard(self.rooms, "10.0.0.3")
        self.rooms.frame(third.side, b"J" + code)
        self.assertEqual(third.got[-1], b"Eroom full")
        self.rooms.frame(third.side, b"JZZZZZZZZZZ")
        self.assertEqual(third.got[-1], b"Eno such room")
        for bad in (b"J", b"J" + b"A" * 33, b"J\x00\x01", b"Jwith space"):
            self.rooms.frame(third.side, bad)
            self.assertEqual(len(third.got), 2, bad)

    def test_guessing_codes_is_cut_off_per_address(self):
        limit = self.rooms.limits.failed_joins_per_minute
        guesser = Heard(self.rooms, "10.0.0.66")
        for i in range(limit + 5):
            self.rooms.frame(guesser.side, b"J" + ("%010d" % i).encode())
            self.rooms.tick(self.rooms.now + 1.0)  # no more than a side may send
        self.assertEqual(guesser.got.count(b"Eno such room"), limit)
        self.assertEqual(guesser.got[-1], b"Etoo many tries")
        honest = Heard(self.rooms, "10.0.0.67")
        self.rooms.frame(honest.side, b"J" + b"ZZZZZZZZZZ")
        self.assertEqual(honest.got, [b"Eno such room"])  # another address is not held for it
        self.rooms.tick(self.rooms.now + 61.0)
        self.rooms.frame(guesser.side, b"JZZZZZZZZZZ")
        self.assertEqual(guesser.got[-1], b"Eno such room")  # a minute later it may try again

    def test_limits_per_address_and_in_all(self):
        limits = self.rooms.limits
        many = [Heard(self.rooms, "10.0.0.5") for _ in range(limits.sides_per_address + 3)]
        self.assertEqual(sum(h.admitted for h in many), limits.sides_per_address)
        for h in many[:limits.sides_per_address]:
            self.rooms.frame(h.side, b"Cb")
        answers = [h.got[0][:1] for h in many[:limits.sides_per_address]]
        self.assertEqual(answers.count(b"R"), limits.rooms_per_address)
        self.assertEqual(many[limits.sides_per_address - 1].got, [b"Etoo many rooms"])
        small = rm.Rooms(rm.Limits(rooms=3))
        got = []
        for i in range(5):
            h = Heard(small, "10.2.0.%d" % i)
            small.frame(h.side, b"Cb")
            got.append(h.got[0][:1])
        self.assertEqual(got, [b"R", b"R", b"R", b"E", b"E"])

    def test_a_flooding_side_is_held_to_its_rate_and_its_room_keeps_going(self):
        first, second, code = pair(self.rooms)
        other_a, other_b, _ = pair(self.rooms, "10.0.1.1", "10.0.1.2")
        for i in range(5000):
            self.rooms.frame(first.side, b"Dflood")
            if i % 50 == 0:
                self.rooms.frame(other_a.side, b"Dcalm")
        limit = self.rooms.limits.frames_per_second
        self.assertEqual(second.got.count(b"Dflood"), limit - 1)  # the join counted as one frame
        self.assertEqual(other_b.got.count(b"Dcalm"), 100)
        self.rooms.tick(self.rooms.now + 1.0)
        self.rooms.frame(first.side, b"Dagain")
        self.assertEqual(second.got[-1], b"Dagain")

    def test_the_peer_is_told_when_a_side_leaves_and_the_room_is_gone(self):
        first, second, code = pair(self.rooms)
        self.rooms.leave(first.side)
        self.assertEqual(second.got[-1], b"G")
        self.assertNotIn(code.decode(), self.rooms.rooms)
        self.rooms.frame(second.side, b"Dto nobody")
        self.assertEqual(first.got, [b"P\x00"])
        late = Heard(self.rooms, "10.0.0.8")
        self.rooms.frame(late.side, b"J" + code)
        self.assertEqual(late.got, [b"Eno such room"])
        self.rooms.frame(second.side, b"Cb")  # the one left may make a room anew
        self.assertEqual(second.got[-1][:1], b"R")

    def test_idle_sides_are_dropped_on_the_relays_clock(self):
        first, second, code = pair(self.rooms)
        start = self.rooms.now
        for t in range(1, 29):
            self.rooms.tick(start + t)
            self.rooms.frame(second.side, b"K")
        self.rooms.tick(start + 29.5)
        self.assertFalse(first.dropped)
        self.rooms.tick(start + 31.0)
        self.assertTrue(first.dropped)
        self.assertFalse(second.dropped)
        self.assertEqual(second.got[-1], b"G")
        self.assertEqual(self.rooms.rooms, {})
        self.assertEqual(self.rooms.sides_of, {"10.0.0.2": 1})

    def test_a_room_nobody_joins_is_closed(self):
        creator = Heard(self.rooms)
        self.rooms.frame(creator.side, b"Cb")
        start = self.rooms.now
        t = 0.0
        while t < self.rooms.limits.waiting_room_seconds + 2:
            t += 10.0
            self.rooms.tick(start + t)
            self.rooms.frame(creator.side, b"K")
        self.assertEqual(creator.got[-1], b"G")
        self.assertEqual(self.rooms.rooms, {})
        self.assertEqual(self.rooms.rooms_of, {})

    def test_a_create_or_join_sent_again_is_answered_again(self):
        # Over datagrams an answer may be lost: the same create or join again from the same side is
        # answered again, the same room and code; anything else from a side in a room stays dropped.
        first = Heard(self.rooms)
        self.rooms.frame(first.side, b"Cbuild-1")
        self.rooms.frame(first.side, b"Cbuild-1")
        self.assertEqual(first.got[0], first.got[1])
        code = first.got[0][1:]
        self.assertEqual(len(self.rooms.rooms), 1)
        second = Heard(self.rooms, "10.0.0.2")
        self.rooms.frame(second.side, b"J" + code)
        self.rooms.frame(second.side, b"J" + code.lower())
        self.assertEqual(second.got, [b"P\x01", b"P\x01"])
        self.assertEqual(first.got[2:], [b"P\x00", b"P\x00"])
        self.rooms.frame(first.side, b"Cbuild-1")  # the creator, paired, asks again: both answers
        self.assertEqual(first.got[4:], [b"R" + code, b"P\x00"])
        before = (len(first.got), len(second.got))
        for who, frame in ((first, b"Canother-build"), (second, b"Cbuild-1"), (first, b"J" + code),
                           (second, b"JZZZZZZZZZZ")):
            self.rooms.frame(who.side, frame)
        self.assertEqual((len(first.got), len(second.got)), before)
        self.assertEqual(self.rooms.counts["paired"], 1)

    def waiting(self):
        return [room for room in self.rooms.rooms.values() if len(room.sides) == 1]

    def test_a_flooded_room_is_closed_and_its_flooder_makes_no_room_anew(self):
        # A side floods its room at five times its rate while its peer says nothing, and asks for a room
        # of its own every so often, as the hostile neighbour of the online checks does: its room is
        # closed, its peer told, and it gets no room again, not even after its peer went idle.
        flooder, silent, code = pair(self.rooms)
        flooder.side.holds = True
        start = self.rooms.now
        for t in range(1, 121):  # 2 minutes
            self.rooms.frame(flooder.side, b"Csecond")  # first in its second: within its rate
            for _ in range(2000):
                self.rooms.frame(flooder.side, b"Dflood")
            self.rooms.tick(start + t)
            if t == self.rooms.limits.flood_seconds:
                self.assertEqual(silent.got[-1], b"G")  # told at once
                self.assertEqual(self.rooms.rooms, {})
        self.assertEqual(self.waiting(), [])
        self.assertEqual(self.rooms.rooms, {})
        self.assertFalse([frame for frame in flooder.got if frame[:1] == b"R"])
        self.assertFalse(flooder.dropped)  # held: its address and port still send
        self.assertEqual(self.rooms.counts["shut"], 1)
        # Once it is quiet as long as an idle side, its place is given back; then it may come again.
        self.assertEqual(self.rooms.sides_of, {"10.0.0.1": 1})
        self.rooms.tick(start + 121 + self.rooms.limits.idle_seconds + 1)
        self.assertTrue(flooder.dropped)
        self.assertEqual(self.rooms.sides_of, {})

    def test_a_flooder_whose_carrier_closes_is_dropped_at_once(self):
        flooder, other, _ = pair(self.rooms)
        start = self.rooms.now
        for t in range(1, self.rooms.limits.flood_seconds + 1):
            for _ in range(1000):
                self.rooms.frame(flooder.side, b"Dflood")
            self.rooms.tick(start + t)
        self.assertTrue(flooder.dropped)  # a WebSocket or a data channel: closed
        self.assertEqual(other.got[-1], b"G")
        # Its address's place stays taken until the flooder is quiet as long as an idle side.
        self.assertEqual(self.rooms.sides_of.get("10.0.0.1"), 1)
        self.rooms.tick(start + 10 + self.rooms.limits.idle_seconds)
        self.assertIsNone(self.rooms.sides_of.get("10.0.0.1"))

    def test_bursts_under_the_flood_time_keep_their_room(self):
        first, second, _ = pair(self.rooms)
        start = self.rooms.now
        for t in range(1, 20):
            for _ in range(1000 if t % self.rooms.limits.flood_seconds else 10):  # never so many seconds running
                self.rooms.frame(first.side, b"Dburst")
            self.rooms.tick(start + t)
        self.assertEqual(len(self.rooms.rooms), 1)
        self.rooms.frame(first.side, b"Dstill")
        self.assertEqual(second.got[-1], b"Dstill")

    def test_a_side_that_sends_only_what_is_not_taken_goes_idle(self):
        # A room made, then nothing but frames the relay drops (data with nobody to take it, unknown kinds,
        # a second create, guesses): that is not being heard, so the side and its room go after 30 s.
        creator = Heard(self.rooms)
        self.rooms.frame(creator.side, b"Cb")
        start = self.rooms.now
        for t in range(1, 40):
            for frame in (b"Dnobody", b"Z", b"", b"Cagain", b"K with payload"):
                if not creator.dropped:  # as a carrier does: a side dropped sends no more
                    self.rooms.frame(creator.side, frame)
            self.rooms.tick(start + t)
            if t < self.rooms.limits.idle_seconds:
                self.assertEqual(len(self.waiting()), 1, t)
        self.assertTrue(creator.dropped)
        self.assertEqual(self.rooms.rooms, {})
        self.assertEqual(self.rooms.sides_of, {})

    def test_what_is_taken_keeps_a_side(self):
        # Waiting with keepalives, then a pair forwarding data: nobody is dropped in 2 minutes.
        creator = Heard(self.rooms)
        self.rooms.frame(creator.side, b"Cb")
        code = creator.got[-1][1:]
        start = self.rooms.now
        for t in range(1, 60):
            if t % 5 == 0:
                self.rooms.frame(creator.side, b"K")
            self.rooms.tick(start + t)
        joiner = Heard(self.rooms, "10.0.0.2")
        self.rooms.frame(joiner.side, b"J" + code)
        for t in range(60, 120):
            self.rooms.frame(creator.side, b"Dto")
            self.rooms.frame(joiner.side, b"Dfro")
            self.rooms.tick(start + t)
        self.assertFalse(creator.dropped or joiner.dropped)
        self.assertEqual(len(self.rooms.rooms), 1)


if __name__ == "__main__":
    unittest.main()
