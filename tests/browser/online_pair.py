#!/usr/bin/python3
# "Play online" in the page, through a relay of the check's own on loopback: one page makes a room ("Make a
# room": the game starts with ?online=host and makes it; the panel shows the code and the link that joins
# it), a second page opens that link and the two are paired; when one side goes, the other's panel says the
# other player left. Frames go both ways over the data channel, over the WebSocket (?carrier=websocket), and
# between a page on each, on a second line of each page (window.rimblazeOnline.RelayLink, the class of the
# game's line; the game's own line carries the game); a UDP side (as the window's) joins a room of a page's
# line and trades frames with it. In WebKit (one browser) the page meets a UDP side.
#   online_pair.py SITE_DIR
import asyncio
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "relay"))
import browser_common as bc  # noqa: E402

site = sys.argv[1]
bc.need_browser(site)
try:
    import relay_sides as rs
    import websockets  # noqa: F401
except ImportError as e:
    bc.missing("%s (apt-get install python3-websockets python3-aiortc)" % e)

# Chromium gathers candidates on loopback only with these (no other interface may be up where it runs).
CHROMIUM_ONLINE = ("--allow-loopback-in-peer-connection", "--use-fake-ui-for-media-stream",
                   "--use-fake-device-for-media-stream", "--disable-features=WebRtcHideLocalIpsWithMdns")
problems = []


def wait_state(driver, states, timeout=20):
    end, link = time.monotonic() + timeout, None
    while time.monotonic() < end:
        link = driver.execute_script("var l = window.rimblazeOnline && window.rimblazeOnline.link;"
                                     "return l ? {state: l.state, carrier: l.carrier, code: l.code, side: l.side,"
                                     " why: l.why} : null")
        if link and link["state"] in states:
            return link
        time.sleep(0.05)
    raise TimeoutError("the page's line did not reach %s: %r" % (states, link))


def panel(driver):
    return driver.execute_script("return {state: document.getElementById('online-state').textContent,"
                                 " code: document.getElementById('online-code').textContent,"
                                 " link: document.getElementById('online-link').href,"
                                 " shown: !document.getElementById('online').hidden}")


def host(driver, url, carrier):
    driver.get(url + ("&carrier=websocket" if carrier == "websocket" else ""))
    driver.find_element("id", "online-open").click()
    driver.find_element("id", "online-host").click()  # the page starts again, its game making the room
    end = time.monotonic() + 10
    while "online=host" not in driver.current_url and time.monotonic() < end:
        time.sleep(0.05)
    made = wait_state(driver, ("waiting",))
    shown = panel(driver)
    if shown["code"] != made["code"] or len(made["code"]) != 10:
        problems.append("the panel shows the code %r for the room %r" % (shown["code"], made["code"]))
    if "join=" + made["code"] not in shown["link"]:
        problems.append("the panel's link %r does not join %s" % (shown["link"], made["code"]))
    if "Waiting for the other player" not in shown["state"]:
        problems.append("the panel says %r while the room waits" % shown["state"])
    return made["code"], shown["link"]


TEST_LINE = "var url = arguments[0], carrier = arguments[1], code = arguments[2]," \
            "    done = arguments[arguments.length - 1];" \
            "var l = window.testLine = window.rimblazeOnline.RelayLink(url, function(l) {" \
            "  if (l.state === 'waiting' || l.state === 'paired' || l.state === 'gone')" \
            "    done({state: l.state, code: l.code, side: l.side, carrier: l.carrier}); }, carrier);" \
            "var ask = setInterval(function() { if (l.carrier !== null) { clearInterval(ask);" \
            "  if (code) l.join(code); else l.create('check'); } }, 20);"


def test_line(driver, relay_url, carrier, code=None):
    """A second line of the page's own, beside the game's: a room made (or code joined) on carrier."""
    driver.set_script_timeout(20)
    return driver.execute_async_script(TEST_LINE, relay_url, None if carrier == "either" else carrier, code)


SEND = "var l = window.testLine, n = arguments[0], size = arguments[1];" \
       "for (var i = 0; i < n; i++) { var p = new Uint8Array(size); p[0] = i;" \
       "  for (var j = 1; j < size; j++) p[j] = (i * 7 + j) & 255; l.sendData(p); } return l.sentFrames;"
TAKE = "var l = window.testLine, got = [], f; while ((f = l.next()) !== undefined)" \
       " if (f[0] === 68) got.push([f.length - 1, f[1], f[f.length - 1]]); return got;"


def expected(n, size):
    return sorted([size, i & 255, (i * 7 + size - 1) & 255 if size > 1 else i & 255] for i in range(n))


def trade(a, b, what, n=40, size=1200):
    """n frames of size bytes each way between pages a and b (data channels need not keep their order)."""
    for sender, receiver, way in ((a, b, "first to second"), (b, a, "second to first")):
        sender.execute_script(SEND, n, size)
        got, end = [], time.monotonic() + 10
        while len(got) < n and time.monotonic() < end:
            got += receiver.execute_script(TAKE)
            time.sleep(0.05)
        if sorted(got) != expected(n, size):
            problems.append("%s, %s: %d of %d frames came, or others" % (what, way, len(got), n))


def pages(relay_url, url, driver_a, driver_b, carrier_a, carrier_b):
    what = "a page over %s and a page over %s" % (carrier_a, carrier_b)
    code, link = host(driver_a, url + "?relay=" + relay_url, carrier_a)
    driver_b.get(link + ("&carrier=websocket" if carrier_b == "websocket" else ""))
    joined = wait_state(driver_b, ("paired", "gone"))
    made = wait_state(driver_a, ("paired", "gone"))
    if joined["state"] != "paired" or made["state"] != "paired" or (made["side"], joined["side"]) != (0, 1):
        problems.append("%s: not paired as first and second: %r %r" % (what, made, joined))
        return
    for link_state, wanted in ((made, carrier_a), (joined, carrier_b)):
        if link_state["carrier"] != wanted:
            problems.append("%s: a page's line went over %s" % (what, link_state["carrier"]))
    if not panel(driver_b)["shown"] or "second player" not in panel(driver_b)["state"]:
        problems.append("%s: the joining page's panel says %r" % (what, panel(driver_b)))
    # Frames both ways on a second line of each page, over the same carriers.
    made = test_line(driver_a, relay_url, carrier_a)
    joined = test_line(driver_b, relay_url, carrier_b, made["code"])
    if made["state"] != "waiting" or joined["state"] != "paired" or joined["carrier"] != carrier_b:
        problems.append("%s: the pages' second lines did not pair: %r %r" % (what, made, joined))
    else:
        trade(driver_a, driver_b, what)
        trade(driver_a, driver_b, what + " (short frames)", 100, 1)
    driver_b.get("about:blank")  # the second page goes
    left = wait_state(driver_a, ("gone",), 15)
    said = panel(driver_a)["state"].lower()
    if left["why"] != "the other player left" or "the other player left" not in said:
        problems.append("%s: the page left alone says %r" % (what, panel(driver_a)["state"]))


def window_side(port, relay_url, url, driver, carrier):
    """A side over UDP, as the window's, joins the page's room."""
    what = "a page over %s and a UDP side" % carrier
    driver.get(url)
    made = test_line(driver, relay_url, carrier)
    code = made["code"]
    udp = rs.UdpSide(port)
    udp.send(b"J" + code.encode())
    if udp.recv() != b"P\x01":
        problems.append(what + ": the UDP side was not paired")
        return
    end = time.monotonic() + 10
    while time.monotonic() < end:
        made = driver.execute_script("var l = window.testLine; return {state: l.state, carrier: l.carrier}")
        if made["state"] == "paired":
            break
        time.sleep(0.05)
    if carrier != "either" and made["carrier"] != carrier:
        problems.append("%s: the page's line went over %s" % (what, made["carrier"]))
    print("%s: the page's line went over %s" % (what, made["carrier"]))
    driver.execute_script(SEND, 20, 300)
    got = []
    for _ in range(20):
        frame = udp.recv()
        if frame:
            got.append([len(frame) - 1, frame[1], frame[-1]])
    if sorted(got) != expected(20, 300):
        problems.append("%s: the UDP side got %d of 20 frames" % (what, len(got)))
    for i in range(20):
        udp.send(b"D" + bytes([i]) + bytes((i * 7 + j) & 255 for j in range(1, 300))[:298] +
                 bytes([(i * 7 + 299) & 255]))
    got, end = [], time.monotonic() + 10
    while len(got) < 20 and time.monotonic() < end:
        got += driver.execute_script(TAKE)
        time.sleep(0.05)
    if sorted(got) != expected(20, 300):
        problems.append("%s: the page got %d of 20 frames from the UDP side" % (what, len(got)))
    udp.close()


with rs.relay() as (port, relay_process), bc.served(site) as url:
    relay_url = "ws://127.0.0.1:%d/" % port
    if bc.ENGINE == "webkit":
        with bc.browser() as driver:
            window_side(port, relay_url, url, driver, "either")
    else:
        with bc.browser(arguments=CHROMIUM_ONLINE) as a, bc.browser(arguments=CHROMIUM_ONLINE) as b:
            for carriers in (("channel", "channel"), ("websocket", "websocket"), ("channel", "websocket")):
                pages(relay_url, url, a, b, *carriers)
            window_side(port, relay_url, url, a, "channel")
            # A page of the address ?join= a room that is not there: the panel says so.
            b.get(url + "?relay=" + relay_url + "&join=ZZZZZZZZZZ")
            end = time.monotonic() + 10
            while "no such room" not in panel(b)["state"] and time.monotonic() < end:
                time.sleep(0.05)
            if "no such room" not in panel(b)["state"]:
                problems.append("joining a room that is not there, the panel says %r" % panel(b)["state"])
    if relay_process.poll() is not None:
        problems.append("the relay ended under the check")
    asyncio.run(asyncio.sleep(0))

for p in problems:
    print("problem: " + p)
if problems:
    sys.exit(1)
print("a UDP side met the page through the relay" if bc.ENGINE == "webkit" else
      "the pages met through the relay over both carriers, and a UDP side met a page")
