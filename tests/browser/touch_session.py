#!/usr/bin/python3
# A session played by touch in a phone-sized page (Chromium's device emulation and CDP touches), in
# landscape and in portrait: the options set with the pad and the Enter key, a name typed on the letter
# pad, a match run and shot with two fingers at once, the end screens and "no" at "Play Again ?". The
# record the page made must replay natively to the page's trace byte for byte, and nothing of the page
# may scroll or zoom meanwhile, whatever the fingers do.
#   touch_session.py BINARY BUILD_DIR SITE_DIR WORK_DIR
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

binary, build, site, work = sys.argv[1:5]
bc.need_browser(site, engines=("chromium",))
# The page is asked for touch in landscape; in portrait it must see the touch screen by itself.
ORIENTATIONS = [("landscape", 844, 390, "?trace=1&seed=4&touch=1"), ("portrait", 390, 844, "?trace=1&seed=4")]
WATCH = """window.moved = [];
  function look() {
    var v = window.visualViewport, s = document.scrollingElement;
    if (scrollX || scrollY || (s && (s.scrollTop || s.scrollLeft)) || (v && (v.scale !== 1 || v.offsetTop)))
      window.moved.push([scrollX, scrollY, v && v.scale]);
  }
  setInterval(look, 20); window.addEventListener('scroll', look, true);"""


def tap(driver, label, selector="#touch-keys button", finger=1, seconds=0.08):
    x, y, _, _ = bc.centre(driver, selector, label)
    bc.touch(driver, "touchStart", [(finger, x, y)])
    time.sleep(seconds)
    bc.touch(driver, "touchEnd", [])
    time.sleep(0.12)


def pad_point(driver, dx, dy):
    """A point on the pad, dx and dy from its middle in fractions of its width."""
    x, y, w, _ = bc.centre(driver, ".dpad")
    return x + dx * w, y + dy * w


def steer(driver, dx, dy, seconds):
    x, y = pad_point(driver, dx, dy)
    bc.touch(driver, "touchStart", [(1, x, y)])
    time.sleep(seconds)
    bc.touch(driver, "touchEnd", [])
    time.sleep(0.15)


def held_at_shot(record):
    """The arrow keys held at each press of Enter during the match, from the record."""
    held, found = set(), []
    for line in record.splitlines():
        m = re.match(r"\d+ (press|release) (\S+)$", line)
        if not m:
            continue
        if m.group(1) == "press":
            if m.group(2) == "Enter":
                found.append(sorted(held & {"Up", "Down", "Left", "Right"}))
            held.add(m.group(2))
        else:
            held.discard(m.group(2))
    return found


failures = 0
os.makedirs(work, exist_ok=True)
for name, width, height, query in ORIENTATIONS:
    problems = []
    with bc.served(site) as url, bc.browser() as driver:
        bc.emulate_device(driver, width, height, True)
        driver.get(url + query)
        driver.execute_script(WATCH)
        if not driver.execute_script("return document.documentElement.classList.contains('touch')"):
            problems.append("the page shows no touch controls")
        bc.wait_game_ms(driver, 5000)  # the options ask
        steer(driver, 0, 0.4, 2.6)  # Down held: "Play to" falls to 2
        tap(driver, "Enter")
        for dx, dy in ((0, -0.4), (0, 0.4), (0.4, 0)):  # Fast, Hard, Winner's Outs Yes
            steer(driver, dx, dy, 0.1)
            tap(driver, "Enter")
        tap(driver, "Enter")  # sound on
        tap(driver, "ABC")
        for letter in ("T", "O", "U", "\u232b", "C"):
            tap(driver, letter, "#touch-keys .tletters button")
        tap(driver, "Enter", "#touch-keys .tletters button")
        driver.save_screenshot(os.path.join(work, name + "_name.png"))
        bc.wait_game_ms(driver, bc.game_ms(driver) + 7500)  # the court is set up and the tip-off tune played
        driver.save_screenshot(os.path.join(work, name + "_match.png"))
        # Two fingers at once: one runs up and right on the pad, the other shoots meanwhile.
        ax, ay = pad_point(driver, 0.3, -0.3)
        sx, sy, _, _ = bc.centre(driver, "#touch-keys button", "Shoot")
        bc.touch(driver, "touchStart", [(1, ax, ay)])
        time.sleep(0.5)
        bc.touch(driver, "touchStart", [(1, ax, ay), (2, sx, sy)])
        time.sleep(0.1)
        bc.touch(driver, "touchMove", [(1, ax + 1, ay)])  # the shooting finger lifts, the running one stays
        time.sleep(0.6)
        rx, ry = pad_point(driver, 0.4, 0)
        bc.touch(driver, "touchMove", [(1, rx, ry)])  # and slides to the right
        time.sleep(0.6)
        bc.touch(driver, "touchEnd", [])
        # A swipe down the picture and a pinch on it: neither scrolls nor zooms the page.
        cx, cy, cw, ch = bc.centre(driver, "#stage")
        bc.touch(driver, "touchStart", [(3, cx, cy - ch / 4)])
        for step in range(1, 8):
            bc.touch(driver, "touchMove", [(3, cx, cy - ch / 4 + step * ch / 14)])
        bc.touch(driver, "touchEnd", [])
        bc.touch(driver, "touchStart", [(4, cx - 10, cy), (5, cx + 10, cy)])
        for step in range(1, 8):
            bc.touch(driver, "touchMove", [(4, cx - 10 - 12 * step, cy), (5, cx + 10 + 12 * step, cy)])
        bc.touch(driver, "touchEnd", [])
        # The computer plays on to 2; then the end screens, each answered by touch, and "no".
        seen, end = [], time.monotonic() + 150
        while not driver.execute_script("return window.rimblaze.done") and time.monotonic() < end:
            kind = bc.screen_kind(driver)
            if kind != "other" and (not seen or seen[-1] != kind):
                seen.append(kind)
                driver.save_screenshot(os.path.join(work, "%s_%s.png" % (name, kind)))
            if kind in ("over", "stats", "prompt"):
                tap(driver, {"over": "Enter", "stats": "Space", "prompt": "N"}[kind])
            time.sleep(0.6)
        state = bc.wait_done(driver, 10)
        driver.save_screenshot(os.path.join(work, name + "_ended.png"))
        moved = driver.execute_script("return window.moved")
    _, _, replay_problems = bc.replay_record(binary, build, os.path.join(work, name), state)
    problems += replay_problems
    first = (state["trace"] or "\n").splitlines()[0]
    if not re.match(r"match playto=2 speed=6 skill=1 outs=1 sound=1 name=TOC$", first):
        problems.append("the options or the name were not set by touch: %r" % first)
    if "end score=" not in state["trace"]:
        problems.append("no match was played to its end")
    if [k for k in seen if k in ("over", "stats", "prompt")] != ["over", "stats", "prompt"]:
        problems.append("the end screens seen: %s" % seen)
    if not any(held for held in held_at_shot(state["record"])):
        problems.append("no shot was taken while a direction was held: %s" % held_at_shot(state["record"]))
    if moved:
        problems.append("the page scrolled or zoomed: %s" % moved[:5])
    print("%s: %d trace lines, %d presses by touch, screens %s, shots with %s held" %
          (name, len(state["trace"].splitlines()), state["record"].count(" press "), seen,
           held_at_shot(state["record"])))
    for p in problems:
        print("  " + p)
    failures += len(problems)
sys.exit(1 if failures else 0)
