# Data channels (WebRTC, through aiortc): a page offers one over its WebSocket (a text message holding the
# offer's JSON, its candidates in it), the relay answers on the same WebSocket, and the channel, unordered
# and without retransmits, is a side of its own whose messages are frames.
import json

import aioice.ice
from aiortc import RTCPeerConnection, RTCSessionDescription

import rooms as rm

_host_addresses = aioice.ice.get_host_addresses


def _with_loopback(use_ipv4, use_ipv6):
    """The host's addresses as candidates, loopback included, so that pages on the relay's own machine reach it."""
    found = _host_addresses(use_ipv4, use_ipv6)
    return found + ["127.0.0.1"] if use_ipv4 and "127.0.0.1" not in found else found


aioice.ice.get_host_addresses = _with_loopback


class WebRtcCarrier:
    def __init__(self, rooms, max_channels):
        self.rooms = rooms
        self.max_channels = max_channels
        self.open = 0

    async def answer(self, ws, ws_side, message):
        """Answers the offer in message on ws; returns the peer connection (to close with the WebSocket), or None."""
        try:
            offer = json.loads(message)
            sdp = offer["sdp"] if offer.get("type") == "offer" else None
        except (ValueError, TypeError, KeyError, AttributeError):
            return None
        if not isinstance(sdp, str) or self.open >= self.max_channels:
            await ws.send(json.dumps({"type": "refused"}))
            return None
        pc = RTCPeerConnection()
        self.open += 1
        closed = [False]

        async def close():
            if not closed[0]:
                closed[0] = True
                self.open -= 1
                await pc.close()

        @pc.on("datachannel")
        def on_channel(channel):
            side = rm.Side(ws_side.address, lambda d: channel.readyState == "open" and channel.send(d),
                           lambda: channel.close())
            if not self.rooms.admit(side):
                channel.close()
                return

            @channel.on("message")
            def on_message(data):
                ws_side.seen = self.rooms.now  # the WebSocket stays while its channel is in use
                if isinstance(data, bytes):
                    self.rooms.frame(side, data)

            @channel.on("close")
            def on_close():
                self.rooms.leave(side)

        @pc.on("connectionstatechange")
        async def on_state():
            if pc.connectionState in ("failed", "closed"):
                await close()

        try:
            await pc.setRemoteDescription(RTCSessionDescription(sdp=sdp, type="offer"))
            await pc.setLocalDescription(await pc.createAnswer())
        except Exception:  # noqa: BLE001 (an offer aiortc cannot take)
            await close()
            await ws.send(json.dumps({"type": "refused"}))
            return None
        await ws.send(json.dumps({"type": "answer", "sdp": pc.localDescription.sdp}))
        return _Closer(close)


class _Closer:
    def __init__(self, close):
        self.close = close
