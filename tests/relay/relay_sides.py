# Shared by the relay's checks and its load bench: a relay started on a free port of loopback, and sides
# of each carrier (a UDP socket, a WebSocket, a data channel through aiortc) that speak its frames.
import asyncio
import contextlib
import json
import os
import socket
import subprocess
import sys
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RELAY = os.path.join(ROOT, "tools", "relay", "relay.py")
sys.path.insert(0, os.path.dirname(RELAY))


@contextlib.contextmanager
def relay(*options, cpu=None):
    """A relay process on 127.0.0.1 and a port of its own; yields (port, process)."""
    command = ["/usr/bin/python3", RELAY, "--host", "127.0.0.1", "--port", "0"] + list(options)
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        line = process.stdout.readline()
        if " port " not in line:
            raise RuntimeError("the relay did not start: %r %r" % (line, process.stdout.read()))
        port = int(line.split(" port ")[1].split()[0])
        wait_page(port)
        yield port, process
    finally:
        process.terminate()
        process.wait(10)
        process.stdout.close()


def wait_page(port, timeout=10):
    end = time.monotonic() + timeout
    while True:
        try:
            return page(port)
        except OSError:
            if time.monotonic() > end:
                raise
            time.sleep(0.05)


def page(port):
    """The relay's page at HTTP GET /."""
    with urllib.request.urlopen("http://127.0.0.1:%d/" % port, timeout=5) as answer:
        return answer.read().decode()


class UdpSide:
    """A side over UDP: one socket of its own."""

    def __init__(self, port, timeout=2.0):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.settimeout(timeout)
        self.sock.connect(("127.0.0.1", port))

    def send(self, frame):
        self.sock.send(frame)

    def recv(self, timeout=None):
        """The next frame, or None when none comes in time."""
        if timeout is not None:
            self.sock.settimeout(timeout)
        try:
            return self.sock.recv(65536)
        except (socket.timeout, ConnectionRefusedError):
            return None

    def close(self):
        self.sock.close()


class AsyncSide:
    """A side over a WebSocket or a data channel (asyncio): frames go out by send and queue up in frames."""

    def __init__(self):
        self.frames = asyncio.Queue()
        self.closers = []
        self.on_frame = None  # set: each frame goes to it as it comes, not into frames (the load bench)

    def came(self, data):
        if self.on_frame:
            self.on_frame(data)
        else:
            self.frames.put_nowait(data)

    async def recv(self, timeout=2.0):
        try:
            return await asyncio.wait_for(self.frames.get(), timeout)
        except asyncio.TimeoutError:
            return None

    async def close(self):
        for close in reversed(self.closers):
            await close()


async def ws_side(port):
    import websockets
    side = AsyncSide()
    ws = await websockets.connect("ws://127.0.0.1:%d/" % port, compression=None, max_size=None)
    side.ws = ws
    side.texts = asyncio.Queue()  # the relay's text messages (its answers to offers)
    side.closers.append(ws.close)

    async def pump():
        with contextlib.suppress(Exception):
            async for message in ws:
                if isinstance(message, bytes):
                    side.came(message)
                else:
                    side.texts.put_nowait(message)
    side.task = asyncio.ensure_future(pump())
    side.send = lambda frame: asyncio.ensure_future(ws.send(frame))
    return side


async def channel_side(port):
    """A side over a data channel, unordered and without retransmits, offered over a WebSocket."""
    import websockets
    import webrtc_carrier  # noqa: F401 (loopback candidates, as the relay offers them)
    from aiortc import RTCPeerConnection, RTCSessionDescription
    side = AsyncSide()
    ws = await websockets.connect("ws://127.0.0.1:%d/" % port, compression=None)
    pc = RTCPeerConnection()
    side.closers += [ws.close, pc.close]
    channel = pc.createDataChannel("relay", ordered=False, maxRetransmits=0)
    opened = asyncio.Event()
    channel.on("open", opened.set)
    channel.on("message", lambda data: side.came(data) if isinstance(data, bytes) else None)
    await pc.setLocalDescription(await pc.createOffer())
    await ws.send(json.dumps({"type": "offer", "sdp": pc.localDescription.sdp}))
    answer = json.loads(await asyncio.wait_for(ws.recv(), 10))
    await pc.setRemoteDescription(RTCSessionDescription(sdp=answer["sdp"], type="answer"))
    await asyncio.wait_for(opened.wait(), 10)
    side.send = channel.send
    side.channel = channel
    return side
