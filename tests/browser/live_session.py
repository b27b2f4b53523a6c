#!/usr/bin/python3
# A live session in the page: real key events (Selenium) through the options, a typed name, a short
# match left with Esc and "n" at the prompt. The page records the session; the native headless replay
# of that record must give the page's trace byte for byte, and the 150 ms ticks must hold within 10 ms
# of the wall clock.
#   live_session.py BINARY BUILD_DIR SITE_DIR WORK_DIR
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

binary, build, site, work = sys.argv[1:5]
bc.need_browser(site)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

TICK_MS, TOLERANCE_MS = 150, 10


def hold(driver, key, seconds):
    ActionChains(driver).key_down(key).perform()
    time.sleep(seconds)
    ActionChains(driver).key_up(key).perform()


with bc.served(site) as url, bc.browser() as driver:
    driver.get(url + "?trace=1")  # no seed: the page picks one and names it in its record
    # What the page did with the keys that would scroll it or go back: listened to after its own handler.
    driver.execute_script("window.unprevented = []; window.addEventListener('keydown', function(e) {"
                          "  if (!e.defaultPrevented) window.unprevented.push(e.code); });")
    bc.wait_game_ms(driver, 5000)  # the splash and the growing title are over: the options ask
    for _ in range(5):  # every option at its default
        hold(driver, Keys.RETURN, 0.06)
        time.sleep(0.25)
    for letter in "selx":
        hold(driver, letter, 0.06)
        time.sleep(0.1)
    hold(driver, Keys.BACKSPACE, 0.06)  # the slip taken back
    time.sleep(0.1)
    hold(driver, Keys.RETURN, 0.06)
    bc.wait_game_ms(driver, 14000)  # the court is set up and the tip-off tune has played
    hold(driver, Keys.ARROW_RIGHT, 0.7)
    hold(driver, Keys.CONTROL, 0.06)
    time.sleep(2.5)
    hold(driver, Keys.ARROW_LEFT, 0.5)
    hold(driver, Keys.ARROW_UP, 0.9)
    hold(driver, Keys.RETURN, 0.06)
    hold(driver, Keys.SPACE, 0.06)  # no key of the match: nothing happens, and the page does not scroll
    time.sleep(3.0)
    for key, seconds in ((Keys.ARROW_UP, 1.0), (Keys.ARROW_RIGHT, 1.5), (Keys.ARROW_DOWN, 1.0), (Keys.ARROW_LEFT, 1.0)):
        hold(driver, key, seconds)
    hold(driver, Keys.ESCAPE, 2.0)  # held past any shot in flight, which takes the presses before it
    time.sleep(1.0)
    hold(driver, "n", 0.06)
    state = bc.wait_done(driver, 30)
    unprevented = driver.execute_script("return window.unprevented")

_, _, problems = bc.replay_record(binary, build, work, state)
if "name=SEL" not in state["trace"]:
    problems.append("the typed name is not in the trace: " + state["trace"].splitlines()[0])
# Sound on (the default): the first key started Web Audio, and the tip-off tune and the bounces sounded.
if state["audio"] != "running" or state["tones"] < 20:
    problems.append("the speaker: audio %r, %d tones" % (state["audio"], state["tones"]))
# Each change is scheduled on the audio clock at its game-time distance from the one before (a new
# anchor only where the clocks drifted apart or a change came late), however the page's waits woke.
schedule = state.get("schedule") or []
steps = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(schedule, schedule[1:]) if b[0] > a[0]]
exact = sum(1 for game, heard in steps if abs(heard - game / 1000.0) < 1e-5)
if len(steps) < 20 or exact < 0.9 * len(steps):
    problems.append("the speaker's schedule: %d of %d changes at their game-time distance" % (exact, len(steps)))
page_keys = {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space", "Backspace", "Enter"}
if page_keys & set(unprevented):
    problems.append("the page's own reaction was left to %s" % sorted(page_keys & set(unprevented)))
for key in ("press Backspace", "press Space"):
    if key not in state["record"]:
        problems.append("the record holds no %r" % key)
presses = state["record"].count(" press ")
if presses < 15:
    problems.append("only %d presses recorded" % presses)

# The ticks against the wall: the wall time each tick's last wait ended at, for ticks 150 ms apart.
wall_at = {int(g): w for g, w in state["timing"]}
ticks = [int(m.group(1)) for m in re.finditer(r"^tick n=\d+ t=(\d+)", state["trace"], re.M)]
lengths = [wall_at[b] - wall_at[a] for a, b in zip(ticks, ticks[1:])
           if b - a == TICK_MS and a in wall_at and b in wall_at]
if len(lengths) < 20:
    problems.append("only %d plain ticks to measure" % len(lengths))
else:
    worst = max(lengths, key=lambda x: abs(x - TICK_MS))
    print("ticks: %d measured, median %.1f ms, worst %.1f ms" % (len(lengths), statistics.median(lengths), worst))
    if abs(worst - TICK_MS) > TOLERANCE_MS:
        problems.append("a tick took %.1f ms of wall time" % worst)
print("live session: %d presses recorded, %d trace lines, %d tones through Web Audio, %d of %d changes at their "
      "game-time distance" % (presses, len(state["trace"].splitlines()), state["tones"], exact, len(steps)))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
