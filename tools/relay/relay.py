#!/usr/bin/python3
# The relay: pairs two sides by a room code and forwards their frames between any two carriers, so that no
# side needs an open port. One port number: UDP datagrams, and on TCP a WebSocket (binary messages are
# frames, text messages the WebRTC signalling of a data channel whose messages are frames too) and the
# page that says the relay is up (HTTP GET /).
#   relay.py [--port 7717] [--host 0.0.0.0] [--no-webrtc] [limits]
import argparse
import asyncio
import http
import os
import socket
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rooms as rm  # noqa: E402
import status_page  # noqa: E402

WS_BUFFER_LIMIT = 65536  # a WebSocket whose peer reads slower than this loses frames, as a datagram would


class UdpCarrier:
    """Every remote address and port is one side; a new address becomes one only by a create or a join. The
    socket is read straight in a loop while it has datagrams (no protocol layer between: the forwarding is
    the relay's hot path)."""

    def __init__(self, rooms, sock):
        self.rooms = rooms
        self.sides = {}
        self.sock = sock

    def readable(self):
        recvfrom, sides, frame = self.sock.recvfrom, self.sides, self.rooms.frame
        for _ in range(256):  # then the other carriers have their turn
            try:
                data, addr = recvfrom(2048)
            except (BlockingIOError, InterruptedError):
                return
            except OSError:
                continue  # an ICMP unreachable from a side that went: it goes idle
            side = sides.get(addr)
            if side is None:
                side = self._open(data, addr)
                if side is None:
                    continue
            frame(side, data)

    def _open(self, data, addr):
        if not data or data[0] not in (0x43, 0x4A):  # only 'C' or 'J' opens a side
            self.rooms.counts["dropped"] += 1
            return None
        sendto = self.sock.sendto

        def send(frame):
            try:
                sendto(frame, addr)
            except OSError:
                pass  # the socket's buffer full, or the side unreachable: lost, as a datagram may be
        side = rm.Side(addr[0], send, lambda: self.sides.pop(addr, None), holds=True)
        if not self.rooms.admit(side):
            self.rooms.counts["dropped"] += 1
            return None
        self.sides[addr] = side
        return side


def _ws_sender(ws):
    transport = ws.transport

    def send(data):
        if ws.open and transport.get_write_buffer_size() < WS_BUFFER_LIMIT:
            ws.write_frame_sync(True, 2, data)
    return send


class WsCarrier:
    """A WebSocket is one side; its text messages offer a data channel, which is a side of its own."""

    def __init__(self, rooms, webrtc):
        self.rooms = rooms
        self.webrtc = webrtc

    async def handler(self, ws, _path=None):
        address = ws.remote_address[0] if ws.remote_address else "?"
        side = rm.Side(address, _ws_sender(ws), lambda: asyncio.ensure_future(ws.close()))
        if not self.rooms.admit(side):
            await ws.close(1013, "too many connections")
            return
        channel, offered = None, False
        try:
            async for message in ws:
                if isinstance(message, bytes):
                    self.rooms.frame(side, message)
                elif self.webrtc is not None and not offered:  # one offer a connection, taken or not
                    offered = True
                    side.seen = self.rooms.now
                    channel = await self.webrtc.answer(ws, side, message)
        except Exception:  # noqa: BLE001 (a connection that broke off, or nonsense in it: the side leaves)
            pass
        finally:
            self.rooms.leave(side)
            if channel is not None:
                await channel.close()

    @staticmethod
    def http(rooms):
        async def process_request(path, headers):
            if headers.get("Upgrade", "").lower() == "websocket":
                return None
            if path.split("?")[0] != "/":
                return http.HTTPStatus.NOT_FOUND, [("Content-Type", "text/plain")], b"not here\n"
            return http.HTTPStatus.OK, [("Content-Type", "text/html; charset=utf-8"), ("Cache-Control", "no-store")], \
                status_page.render(rooms).encode()
        return process_request


async def _clock(rooms, loop):
    while True:
        rooms.tick(loop.time())
        await asyncio.sleep(0.1)


async def serve(args, ready=None):
    import websockets
    limits = rm.Limits(sides_per_address=args.sides_per_address, rooms_per_address=args.rooms_per_address,
                       rooms=args.rooms, frames_per_second=args.frames_per_second,
                       failed_joins_per_minute=args.failed_joins_per_minute, idle_seconds=args.idle_seconds,
                       flood_seconds=args.flood_seconds)
    rooms = rm.Rooms(limits)
    loop = asyncio.get_running_loop()
    rooms.tick(loop.time())
    webrtc = None
    if not args.no_webrtc:
        import webrtc_carrier
        webrtc = webrtc_carrier.WebRtcCarrier(rooms, max_channels=args.channels)
    carrier = WsCarrier(rooms, webrtc)
    for attempt in range(20):  # --port 0: a number free for both UDP and TCP
        sock = socket.socket(socket.AF_INET6 if ":" in args.host else socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind((args.host, args.port))
        port = sock.getsockname()[1]
        try:
            server = await websockets.serve(carrier.handler, args.host, port, process_request=WsCarrier.http(rooms),
                                            compression=None, max_size=20000, max_queue=64, ping_interval=20,
                                            ping_timeout=20, reuse_address=True)
            break
        except OSError:
            sock.close()
            if args.port != 0 or attempt == 19:
                raise
    sock.setblocking(False)
    udp = UdpCarrier(rooms, sock)
    loop.add_reader(sock.fileno(), udp.readable)
    for forced, option in ((33, socket.SO_RCVBUF), (32, socket.SO_SNDBUF)):  # room for a burst while it waits
        try:
            sock.setsockopt(socket.SOL_SOCKET, forced, 4 << 20)  # SO_RCVBUFFORCE, SO_SNDBUFFORCE: as root
        except OSError:
            sock.setsockopt(socket.SOL_SOCKET, option, 4 << 20)  # else as far as net.core.rmem_max allows
    clock = asyncio.ensure_future(_clock(rooms, loop))
    print("relay: listening on %s port %d (UDP and WebSocket)%s" %
          (args.host, port, "" if webrtc else ", no data channels"), flush=True)
    if ready:
        ready(port, rooms)
    try:
        await asyncio.Future()
    finally:
        clock.cancel()
        server.close()
        loop.remove_reader(sock.fileno())
        sock.close()


def parse(argv):
    p = argparse.ArgumentParser(description="Pairs two sides by room code and forwards their frames.")
    p.add_argument("--port", type=int, default=7717, help="the UDP and TCP port (default 7717; 0: any free one)")
    p.add_argument("--host", default="0.0.0.0", help="the address to listen on (default every one)")
    p.add_argument("--no-webrtc", action="store_true", help="no data channels (UDP and WebSocket only)")
    p.add_argument("--sides-per-address", type=int, default=16)
    p.add_argument("--rooms-per-address", type=int, default=8)
    p.add_argument("--rooms", type=int, default=20000)
    p.add_argument("--channels", type=int, default=500, help="data channels open at once")
    p.add_argument("--frames-per-second", type=int, default=400, help="per side; more are dropped")
    p.add_argument("--failed-joins-per-minute", type=int, default=20, help="per address")
    p.add_argument("--idle-seconds", type=float, default=rm.IDLE_SECONDS, help="a silent side is dropped after this")
    p.add_argument("--flood-seconds", type=int, default=3,
                   help="a side over its rate this many seconds running is shut out")
    return p.parse_args(argv)


def main(argv):
    args = parse(argv)
    try:
        import uvloop
        uvloop.install()
    except ImportError:
        pass
    try:
        asyncio.run(serve(args))
    except KeyboardInterrupt:
        pass
    except OSError as e:
        print("relay: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
