#!/usr/bin/python3
# The page's own answers to a bad address and an unlucky network: messages about a script name the address
# given in ?script= (not the file the page puts it in), a bad ?seed= or ?scale= is told in the page's words,
# and a script server that never answers is given up with a message instead of a black canvas for ever.
# Then a gamepad read where document.hasFocus() says false though the page is in front (as some headless
# and embedded browsers do): the pad must still play, since the page knows its focus by its own events.
#   page_messages.py SITE_DIR
import contextlib
import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

site = sys.argv[1]
bc.need_browser(site)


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
with bc.served(site, {"bad.txt": "100 jump Enter\n"}) as url, bc.browser() as driver, silent_server() as silent:
    cases = [  # (the address's query, the page's output, exactly)
        ("?script=bad.txt",
         None),  # the game's own message, naming bad.txt: checked below
        ("?script=missing.txt", 'rimblaze: cannot read script missing.txt: 404 File not found\n'),
        ("?seed=x", 'rimblaze: ?seed= needs a number 0 to 4294967295, not "x"\n'),
        ("?seed=4294967296", 'rimblaze: ?seed= needs a number 0 to 4294967295, not "4294967296"\n'),
        ("?scale=99", 'rimblaze: ?scale= needs a number 1 to 16 or fill, not "99"\n'),
        ("?scale=0", 'rimblaze: ?scale= needs a number 1 to 16 or fill, not "0"\n'),
        ("?players=3", 'rimblaze: ?players= takes 1 or 2, not "3"\n'),
        ("?script=" + silent, 'rimblaze: cannot read script %s: no answer in 10 s\n' % silent),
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
    # ?scale=1 is taken: the screen at its own size.
    driver.get(url + "?scale=1")
    bc.wait_game_ms(driver, 1000)
    width = driver.execute_script("return document.getElementById('screen').getBoundingClientRect().width")
    if abs(width - 640) > 1:
        problems.append("?scale=1 shows the screen %r pixels wide, not 640" % width)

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
        print("pad with hasFocus() false: code %r, %d presses recorded" % (state["code"], state["record"].count(" press ")))
    except TimeoutError as e:
        problems.append("the pad did not play while document.hasFocus() was false: %s" % e)
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
