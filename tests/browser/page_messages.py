#!/usr/bin/python3
# The page's own answers to a bad address and an unlucky network: messages about a script name the address
# given in ?script= (not the file the page puts it in), every option's bad value (an empty one too) is told
# in the same words, a number is taken however it is written (01 as 1), and a script server that never
# answers, or answers and never ends, is given up with a message saying which, not a black canvas for ever.
# Then a gamepad read where document.hasFocus() says false though the page is in front (as some headless
# and embedded browsers do): the pad must still play, since the page knows its focus by its own events.
#   page_messages.py SITE_DIR WORK_DIR
import contextlib
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

site, work = sys.argv[1:3]
bc.need_browser(site)
os.makedirs(work, exist_ok=True)


@contextlib.contextmanager
def slow_server():
    """A server that answers at once but sends only the start of the script, then nothing more."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    held = []

    def answer():
        while True:
            try:
                c, _ = s.accept()
            except OSError:
                return
            held.append(c)
            c.recv(4096)
            c.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nAccess-Control-Allow-Origin: *\r\n"
                      b"Content-Length: 4000\r\n\r\n100 tap Enter\n")

    threading.Thread(target=answer, daemon=True).start()
    try:
        yield "http://127.0.0.1:%d/keys.txt" % s.getsockname()[1]
    finally:
        s.close()
        for c in held:
            c.close()


@contextlib.contextmanager
def silent_server():
    """A port that takes connections and never answers them."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    try:
        yield "http://127.0.0.1:%d/keys.txt" % s.getsockname()[1]
    finally:
        s.close()


PLUG_IN = """
document.hasFocus = function() { return false; };
window.pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
              buttons: Array.from({length: 17}, function() { return {pressed: false, value: 0}; })};
Object.defineProperty(navigator, 'getGamepads', {value: function() { return [window.pad]; }});
window.dispatchEvent(new Event('gamepadconnected'));
"""
A, B, BACK = 0, 1, 8


def button(driver, index, seconds):
    driver.execute_script("window.pad.buttons[%d].pressed = true" % index)
    time.sleep(seconds)
    driver.execute_script("window.pad.buttons[%d].pressed = false" % index)


problems = []
with bc.served(site, {"bad.txt": "100 jump Enter\n"}) as url, bc.browser() as driver, silent_server() as silent, \
        slow_server() as slow:
    cases = [  # (the address's query, the page's output, exactly): every option refused in the same words
        ("?script=bad.txt",
         None),  # the game's own message, naming bad.txt: checked below
        ("?script=missing.txt", 'rimblaze: cannot read script missing.txt: 404 File not found\n'),
        ("?seed=x", 'rimblaze: ?seed= needs a number 0 to 4294967295, not "x"\n'),
        ("?seed=4294967296", 'rimblaze: ?seed= needs a number 0 to 4294967295, not "4294967296"\n'),
        ("?scale=99", 'rimblaze: ?scale= needs a number 1 to 16 or fill, not "99"\n'),
        ("?scale=0", 'rimblaze: ?scale= needs a number 1 to 16 or fill, not "0"\n'),
        ("?seed=", 'rimblaze: ?seed= needs a number 0 to 4294967295, not ""\n'),
        ("?players=3", 'rimblaze: ?players= takes 1 or 2, not "3"\n'),
        ("?players=two", 'rimblaze: ?players= takes 1 or 2, not "two"\n'),
        ("?touch=2", 'rimblaze: ?touch= takes 0 or 1, not "2"\n'),
        ("?touch=yes", 'rimblaze: ?touch= takes 0 or 1, not "yes"\n'),
        ("?touch=", 'rimblaze: ?touch= takes 0 or 1, not ""\n'),
        ("?trace=yes", 'rimblaze: ?trace= takes 0 or 1, not "yes"\n'),
        ("?headless=true&script=bad.txt", 'rimblaze: ?headless= takes 0 or 1, not "true"\n'),
        ("?adapter=cga", 'rimblaze: ?adapter= takes vga, ega or none, not "cga"\n'),
        ("?script=", 'rimblaze: ?script= needs the address of a script, not ""\n'),
        ("?headless=1", 'rimblaze: ?headless=1 needs ?script=URL too (no one can press a key in a game played '
                        'headless)\n'),
        ("?script=" + silent, 'rimblaze: cannot read script %s: no answer in 10 s\n' % silent),
        ("?script=" + slow, 'rimblaze: cannot read script %s: not complete within 10 s\n' % slow),
    ]
    for query, output in cases:
        driver.get(url + query)
        started = time.monotonic()
        try:
            state = bc.wait_done(driver, 30)
        except TimeoutError as e:
            problems.append("%s: %s" % (query, e))
            continue
        took = time.monotonic() - started
        if state["code"] != 2:
            problems.append("%s: code %r, not 2" % (query, state["code"]))
        if output is None:
            if "bad.txt:1:" not in state["output"] or "/script.txt" in state["output"]:
                problems.append("%s: the message does not name bad.txt: %r" % (query, state["output"]))
        elif state["output"] != output:
            problems.append("%s: output %r, not %r" % (query, state["output"], output))
        print("%s: ended with code %r after %.1f s: %r" % (query, state["code"], took, state["output"]))
    driver.get(url + "?touch=yes")
    time.sleep(1.0)
    driver.save_screenshot(os.path.join(work, "bad_option.png"))
    # Numbers are taken however they are written: ?scale=1 and 01 show the screen at its own size, ?players=2
    # and 02 play two.
    for query in ("?scale=1", "?scale=01"):
        driver.get(url + query)
        bc.wait_game_ms(driver, 1000)
        width = driver.execute_script("return document.getElementById('screen').getBoundingClientRect().width")
        if abs(width - 640) > 1 or driver.execute_script("return window.rimblaze.done"):
            problems.append("%s shows the screen %r pixels wide, not 640" % (query, width))
    for query in ("?players=2", "?players=02"):
        driver.get(url + query)
        bc.wait_game_ms(driver, 1000)
        if not driver.execute_script("return !window.rimblaze.done && document.getElementById('players').checked"):
            output = driver.execute_script("return window.rimblaze.output")
            problems.append("%s is not a game of two: %r" % (query, output))

    # The pad where document.hasFocus() is false: every option taken with A, Back leaves the match, B says no.
    driver.get(url)
    driver.execute_script(PLUG_IN)
    bc.wait_game_ms(driver, 5000)
    for _ in range(6):
        button(driver, A, 0.1)
        time.sleep(0.25)
    bc.wait_game_ms(driver, 14000)
    button(driver, BACK, 2.0)
    time.sleep(1.0)
    button(driver, B, 0.1)
    try:
        state = bc.wait_done(driver, 30)
        if "press Enter" not in state["record"]:
            problems.append("the pad's A never reached the game: %r" % state["record"][:200])
        print("pad with hasFocus() false: code %r, %d presses recorded" %
              (state["code"], state["record"].count(" press ")))
    except TimeoutError as e:
        problems.append("the pad did not play while document.hasFocus() was false: %s" % e)
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
