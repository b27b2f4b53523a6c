# The relay's whole logic, apart from any carrier: sides (anything that can send a frame: a UDP address, a
# WebSocket, a data channel), rooms of two sides found by a code, and the limits that keep one address or
# one side from taking more than its share. Every frame is 1 byte kind + payload:
#   'C' build id  -> 'R' code            'J' code -> 'P' side to both, or 'E' reason to the joiner
#   'D' packet    -> 'D' packet to the peer          'K' keepalive       'G' (relay -> side) the peer is gone
import secrets

# The room code's letters: no 0/O, 1/I/L or U/V look-alikes; 10 of these 29 carry 48 bits.
CODE_ALPHABET = "23456789ABCDEFGHJKMNPQRSTWXYZ"
CODE_LENGTH = 10
MAX_BUILD_ID = 64
MAX_PACKET = 1200
IDLE_SECONDS = 30.0


class Limits:
    """How much one address, one side and the whole relay may hold."""

    def __init__(self, sides_per_address=16, rooms_per_address=8, rooms=20000, frames_per_second=400,
                 failed_joins_per_minute=20, waiting_room_seconds=1800.0, idle_seconds=IDLE_SECONDS,
                 flood_seconds=3):
        self.sides_per_address = sides_per_address  # carriers open at once from one address
        self.rooms_per_address = rooms_per_address  # rooms created and still open from one address
        self.rooms = rooms  # rooms open in the whole relay
        self.frames_per_second = frames_per_second  # frames one side may send in a second; more are dropped
        self.failed_joins_per_minute = failed_joins_per_minute  # joins to codes that do not exist, per address
        self.waiting_room_seconds = waiting_room_seconds  # a room nobody joined is closed after this
        self.idle_seconds = idle_seconds  # a side that sent nothing taken for this long is dropped
        self.flood_seconds = flood_seconds  # a side over its rate this many seconds running is shut out


class Side:
    """One end of a carrier, as the rooms see it; a carrier gives it send (bytes) and drop (closes it). A
    carrier that cannot close a side (UDP: an address and port keep sending whatever the relay does) says
    holds: a side shut out for flooding is then held, its frames dropped, until it has been quiet a while."""
    __slots__ = ("address", "send", "drop", "holds", "room", "peer", "seen", "frames", "over", "gone")

    def __init__(self, address, send, drop=None, holds=False):
        self.address = address  # the remote IP, for the limits per address
        self.send = send
        self.drop = drop
        self.holds = holds
        self.room = None
        self.peer = None
        self.seen = 0.0  # when it last sent a frame that was taken (or, held, any frame)
        self.frames = 0  # frames this second
        self.over = 0  # seconds running in which it sent more than its rate
        self.gone = False


class Room:
    __slots__ = ("code", "build", "sides", "made", "address")

    def __init__(self, code, build, creator, made):
        self.code = code
        self.build = build
        self.sides = [creator]
        self.made = made
        self.address = creator.address


class Rooms:
    """Pairs sides by room code and forwards their data; now is the relay's coarse clock (seconds), moved by tick."""

    def __init__(self, limits=None, random_code=None):
        self.limits = limits or Limits()
        self.rooms = {}
        self.sides = set()
        self.held = set()  # sides shut out for flooding, their address's place kept until they are quiet
        self.sides_of = {}  # address -> sides open
        self.rooms_of = {}  # address -> rooms created and open
        self.failed_joins = {}  # address -> joins to no room this minute
        self.now = 0.0
        self.counts = {"forwarded": 0, "dropped": 0, "paired": 0, "shut": 0}
        self._random_code = random_code or (lambda: "".join(secrets.choice(CODE_ALPHABET) for _ in range(CODE_LENGTH)))
        self._minute = 0.0
        self._second = 0.0

    # Sides coming and going.
    def admit(self, side):
        """Takes a new side in, or refuses it (False) when its address already holds its share."""
        if self.sides_of.get(side.address, 0) >= self.limits.sides_per_address:
            return False
        self.sides_of[side.address] = self.sides_of.get(side.address, 0) + 1
        self.sides.add(side)
        side.seen = self.now
        return True

    def leave(self, side):
        """The side's carrier closed (or it went idle): its peer is told, its room closed."""
        if side.gone:
            return
        self._part(side)
        self._release(side)

    def _part(self, side):
        side.gone = True
        self.sides.discard(side)
        if side.room is not None:
            self._close(side.room, side)

    def _release(self, side):
        left = self.sides_of.get(side.address, 1) - 1
        if left:
            self.sides_of[side.address] = left
        else:
            self.sides_of.pop(side.address, None)

    def _shut(self, side):
        """A side that flooded: it leaves as if its carrier closed (its room closed, its peer told), but its
        address keeps its place for it, and a carrier that holds keeps it, frames dropped, until it is quiet."""
        self.counts["shut"] += 1
        self._part(side)
        self.held.add(side)
        side.seen = self.now
        if not side.holds and side.drop:
            side.drop()

    def _close(self, room, leaving):
        if self.rooms.pop(room.code, None) is None:
            return
        left = self.rooms_of.get(room.address, 1) - 1
        if left:
            self.rooms_of[room.address] = left
        else:
            self.rooms_of.pop(room.address, None)
        for other in room.sides:
            other.room = None
            other.peer = None
            if other is not leaving and not other.gone:
                other.send(b"G")

    # Frames.
    def frame(self, side, data):
        """One frame from a side: answered, forwarded or dropped; never raises for what the frame holds. Only a
        frame taken (a packet forwarded, a create or join answered, a keepalive) counts as the side being
        heard: one that sends nothing but frames that are dropped goes idle."""
        side.frames += 1
        if side.gone and side in self.held:  # shut out after a flood: quiet only once it stops
            side.seen = self.now
            self.counts["dropped"] += 1
            return
        if side.frames > self.limits.frames_per_second or not data:
            self.counts["dropped"] += 1
            return
        kind = data[0]
        if kind == 0x44:  # 'D'
            peer = side.peer
            if peer is not None and len(data) <= MAX_PACKET + 1:
                side.seen = self.now
                peer.send(data)
                self.counts["forwarded"] += 1
            else:
                self.counts["dropped"] += 1
        elif kind == 0x4B and len(data) == 1:  # 'K'
            side.seen = self.now
        elif kind == 0x43:  # 'C'
            self._create(side, data[1:])
        elif kind == 0x4A:  # 'J'
            self._join(side, data[1:])
        else:
            self.counts["dropped"] += 1

    def _create(self, side, build):
        room = side.room
        if room is not None and room.sides[0] is side and room.build == bytes(build):
            # The same create again: its answer was lost on the way, so it is given again (and the pairing,
            # if the room has its second side), as a datagram's answer may need to be.
            side.seen = self.now
            side.send(b"R" + room.code.encode())
            if side.peer is not None:
                side.send(b"P\x00")
            return
        if side.room is not None or not 0 < len(build) <= MAX_BUILD_ID or not _printable(build):
            self.counts["dropped"] += 1
            return
        side.seen = self.now
        if len(self.rooms) >= self.limits.rooms or \
                self.rooms_of.get(side.address, 0) >= self.limits.rooms_per_address:
            side.send(b"Etoo many rooms")
            return
        code = self._random_code()
        while code in self.rooms:
            code = self._random_code()
        room = Room(code, bytes(build), side, self.now)
        self.rooms[code] = room
        self.rooms_of[side.address] = self.rooms_of.get(side.address, 0) + 1
        side.room = room
        side.send(b"R" + code.encode())

    def _join(self, side, code):
        room = side.room
        if room is not None and len(room.sides) == 2 and room.sides[1] is side and _printable(code) and \
                code.decode().strip().upper() == room.code:
            # The same join again (its answer lost): both are told the pairing again.
            side.seen = self.now
            room.sides[0].send(b"P\x00")
            side.send(b"P\x01")
            return
        if side.room is not None or not 0 < len(code) <= 32 or not _printable(code):
            self.counts["dropped"] += 1
            return
        side.seen = self.now
        if self.failed_joins.get(side.address, 0) >= self.limits.failed_joins_per_minute:
            side.send(b"Etoo many tries")
            return
        room = self.rooms.get(code.decode().strip().upper())
        if room is None:
            self.failed_joins[side.address] = self.failed_joins.get(side.address, 0) + 1
            side.send(b"Eno such room")
            return
        if len(room.sides) != 1:
            side.send(b"Eroom full")
            return
        creator = room.sides[0]
        room.sides.append(side)
        side.room = room
        creator.peer, side.peer = side, creator
        self.counts["paired"] += 1
        creator.send(b"P\x00")
        side.send(b"P\x01")

    # The clock.
    def tick(self, now):
        """Moves the coarse clock; once a second, shuts out sides that flooded, drops idle sides, closes rooms
        left waiting, releases held sides gone quiet, resets the rates."""
        self.now = now
        if now - self._second < 1.0:
            return
        self._second = now
        if now - self._minute >= 60.0:
            self._minute = now
            self.failed_joins.clear()
        for side in list(self.sides):
            side.over = side.over + 1 if side.frames > self.limits.frames_per_second else 0
            side.frames = 0
            if side.over >= self.limits.flood_seconds:
                self._shut(side)
            elif now - side.seen > self.limits.idle_seconds:
                self.leave(side)
                if side.drop:
                    side.drop()
        for side in list(self.held):
            side.frames = 0
            if now - side.seen > self.limits.idle_seconds:
                self.held.discard(side)
                self._release(side)
                if side.holds and side.drop:
                    side.drop()
        for room in list(self.rooms.values()):
            if len(room.sides) == 1 and now - room.made > self.limits.waiting_room_seconds:
                self._close(room, None)


def _printable(data):
    return all(0x21 <= b <= 0x7E for b in data)
