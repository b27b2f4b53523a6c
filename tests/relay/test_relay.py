#!/usr/bin/python3
# The relay as a process on loopback: pairs meet over every two carriers (UDP, WebSocket, data channel) and
# forward both ways; hostile input (short, long, wrong kind, text, floods, guessed codes, too many sides)
# crashes nothing, reaches nobody and leaves the other rooms served; a side that goes is told to its peer;
# the page at / says the relay is up. Skips (77) where python3-websockets or python3-aiortc is missing,
# fails for it under CI=true.
import asyncio
import os
import socket
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import aiortc  # noqa: F401
    import websockets  # noqa: F401
except ImportError as missing:
    print("%s: apt-get install python3-websockets python3-aiortc python3-uvloop (./rimblaze.sh relay does)" % missing)
    sys.exit(1 if os.environ.get("CI") == "true" else 77)
import relay_sides as rs  # noqa: E402


async def udp(port):
    """A UDP side with the AsyncSide face."""
    side = rs.AsyncSide()
    loop = asyncio.get_running_loop()

    class Proto(asyncio.DatagramProtocol):
        def datagram_received(self, data, addr):
            side.frames.put_nowait(data)
    transport, _ = await loop.create_datagram_endpoint(Proto, remote_addr=("127.0.0.1", port))
    side.send = transport.sendto

    async def close():
        transport.close()
    side.closers.append(close)
    return side


MAKERS = {"udp": udp, "websocket": rs.ws_side, "channel": rs.channel_side}


async def meet(port, first_kind, second_kind):
    first = await MAKERS[first_kind](port)
    second = await MAKERS[second_kind](port)
    first.send(b"Cbuild-test")
    made = await first.recv()
    assert made and made[:1] == b"R", made
    second.send(b"J" + made[1:])
    return first, second, made[1:]


class RelayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.context = rs.relay("--sides-per-address", "64", "--rooms-per-address", "32")
        cls.port, cls.process = cls.context.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)

    def run_async(self, coroutine):
        return asyncio.run(asyncio.wait_for(coroutine, 60))

    def test_every_two_carriers_meet_and_forward_both_ways(self):
        async def check(a, b):
            first, second, code = await meet(self.port, a, b)
            self.assertEqual(len(code), 10)
            self.assertEqual(await first.recv(), b"P\x00")
            self.assertEqual(await second.recv(), b"P\x01")
            big = b"D" + os.urandom(1200)
            for frame in (b"Dhello", big):
                first.send(frame)
                self.assertEqual(await second.recv(), frame, (a, b))
                second.send(b"D" + frame[1:][::-1])
                self.assertEqual(await first.recv(), b"D" + frame[1:][::-1], (a, b))
            await first.close()
            await second.close()
        kinds = list(MAKERS)
        for a in kinds:
            for b in kinds:
                with self.subTest(first=a, second=b):
                    self.run_async(check(a, b))

    def test_a_side_that_goes_is_told_to_its_peer(self):
        async def check(kind):
            first, second, code = await meet(self.port, "udp", kind)
            await first.recv()
            await second.recv()
            await second.close()
            self.assertEqual(await first.recv(5.0), b"G", kind)
            await first.close()
        for kind in ("websocket", "channel"):
            self.run_async(check(kind))

    def test_hostile_input_reaches_nobody_and_the_other_rooms_are_served(self):
        async def check():
            first, second, code = await meet(self.port, "udp", "websocket")
            await first.recv()
            await second.recv()
            raw = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            raw.bind(("127.0.0.2", 0))  # an address of its own: its guesses hold off only itself
            raw.connect(("127.0.0.1", self.port))
            garbage = [b"", b"D", b"Dstranger", b"D" * 70000, b"\xff" * 3, b"K", b"Kx", b"R" + code, b"P\x00",
                       b"G", b"C", b"C" + b"x" * 65, b"C\x00bad", b"J", b"J" + b"\x00" * 40,
                       b"J" + code + b"X", os.urandom(1500)]
            for frame in garbage:
                try:
                    raw.send(frame)
                except OSError:
                    pass  # too long for a datagram
            for i in range(30):  # guessed codes: told no, then held off
                raw.send(b"J" + ("G%09d" % i).encode())
            for _ in range(3000):  # a flood from one address
                raw.send(b"Dflood")
            ws = await rs.ws_side(self.port)
            await ws.ws.send('{"type": "offer", "sdp": "v=0 nonsense"}')
            self.assertEqual(await asyncio.wait_for(ws.texts.get(), 5), '{"type": "refused"}')
            for _ in range(50):  # offers again: not taken, nor answered
                await ws.ws.send('{"type": "offer", "sdp": "v=0 nonsense"}')
            await ws.ws.send("not an offer")
            for frame in garbage[:3] + [b"Dws stranger"]:
                await ws.ws.send(frame)
            first.send(b"Dstill here")
            self.assertEqual(await second.recv(), b"Dstill here")
            second.send(b"Dand here")
            self.assertEqual(await first.recv(), b"Dand here")
            # Nothing of the above reached the pair.
            self.assertIsNone(await first.recv(0.3))
            self.assertIsNone(await second.recv(0.3))
            self.assertTrue(ws.texts.empty())  # the offers after the first went unanswered
            answers = []
            raw.settimeout(0.5)
            try:
                while True:
                    answers.append(raw.recv(2000))
            except socket.timeout:
                pass
            self.assertIn(b"Eno such room", answers)
            self.assertIn(b"Etoo many tries", answers)
            self.assertFalse([a for a in answers if a[:1] in (b"D", b"P", b"G")], answers[:5])
            # A third side may not enter the pair's room.
            third = await udp(self.port)
            third.send(b"J" + code)
            self.assertEqual(await third.recv(), b"Eroom full")
            for side in (first, second, third, ws):
                await side.close()
            raw.close()
        self.run_async(check())
        self.assertIsNone(self.process.poll())
        self.assertIn("The RimBlaze relay is up", rs.page(self.port))

    def test_an_address_opens_only_so_many_sides(self):
        async def check():
            sides = [await rs.ws_side(self.port) for _ in range(64)]
            extra = await rs.ws_side(self.port)
            await asyncio.wait_for(extra.task, 5)  # closed by the relay
            self.assertEqual(extra.ws.close_code, 1013)
            for side in sides + [extra]:
                await side.close()
        self.run_async(check())

    def test_one_address_with_many_ports_is_held_to_its_share(self):
        # This relay was started with 64 sides and 32 rooms an address: 70 ports of one address each ask for
        # a room; 32 get one, 32 are told why not, 6 are not taken as sides at all.
        many = []
        for _ in range(70):
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.bind(("127.0.0.4", 0))
            s.connect(("127.0.0.1", self.port))
            s.settimeout(0.5)
            s.send(b"Cb")
            many.append(s)
        answers = []
        for s in many:
            try:
                answers.append(s.recv(100)[:1])
            except socket.timeout:
                answers.append(None)
            s.close()
        self.assertEqual((answers.count(b"R"), answers.count(b"E"), answers.count(None)), (32, 32, 6))

    def test_the_page_says_it_is_up(self):
        text = rs.page(self.port)
        self.assertIn("The RimBlaze relay is up", text)
        self.assertIn('id="rooms-open"', text)


class IdleTest(unittest.TestCase):
    """A relay that drops sides silent for 1.5 s (30 s in play): a UDP side that falls silent is dropped
    and its peer told; a page's WebSocket whose data channel carries the frames is not silent."""

    def test_silent_sides_go_and_a_channels_websocket_stays(self):
        async def check():
            channel, udp_side, _ = await meet(self.port, "channel", "udp")
            await channel.recv()
            await udp_side.recv()
            quiet, other, _ = await meet(self.port, "udp", "udp")
            await quiet.recv()
            await other.recv()
            for i in range(8):  # 4 s: the channel's WebSocket sends nothing itself
                channel.send(b"K")
                udp_side.send(b"K")
                other.send(b"K")
                await asyncio.sleep(0.5)
            self.assertEqual(await other.recv(), b"G")  # the quiet one was dropped
            channel.send(b"Dstill")
            self.assertEqual(await udp_side.recv(), b"Dstill")
            udp_side.send(b"Dyes")
            self.assertEqual(await channel.recv(), b"Dyes")
            for side in (channel, udp_side, quiet, other):
                await side.close()
        with rs.relay("--idle-seconds", "1.5") as (port, _):
            self.port = port
            asyncio.run(asyncio.wait_for(check(), 60))


if __name__ == "__main__":
    unittest.main()
