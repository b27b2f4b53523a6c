#!/usr/bin/python3
# A session played with a gamepad (the Gamepad API, a pad the page is handed), hidden for a while
# behind another tab in the middle of the match. The pad's buttons must reach the game as the window
# maps them (a record of keys and typed characters that replays natively to the page's trace), and the
# hidden tab must stop the game clock instead of letting it jump ahead.
#   gamepad_hidden_tab.py BINARY BUILD_DIR SITE_DIR WORK_DIR
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

binary, build, site, work = sys.argv[1:5]
bc.need_browser(site)
A, B, X, BACK, DPAD_LEFT = 0, 1, 2, 8, 14  # the standard mapping's buttons
HIDDEN_S = 3.0

PLUG_IN = """
window.pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
              buttons: Array.from({length: 17}, function() { return {pressed: false, value: 0}; })};
Object.defineProperty(navigator, 'getGamepads', {value: function() { return [window.pad]; }});
window.dispatchEvent(new Event('gamepadconnected'));
"""


def button(driver, index, seconds):
    driver.execute_script("window.pad.buttons[%d].pressed = true" % index)
    time.sleep(seconds)
    driver.execute_script("window.pad.buttons[%d].pressed = false" % index)


def stick_x(driver, x, seconds):
    driver.execute_script("window.pad.axes[0] = %f" % x)
    time.sleep(seconds)
    driver.execute_script("window.pad.axes[0] = 0")


problems = []
with bc.served(site) as url, bc.browser() as driver:
    driver.get(url + "?trace=1")
    driver.execute_script(PLUG_IN)
    bc.wait_game_ms(driver, 5000)
    for _ in range(6):  # every option at its default, and no name
        button(driver, A, 0.1)
        time.sleep(0.25)
    bc.wait_game_ms(driver, 14000)
    stick_x(driver, 1.0, 0.7)  # the stick to the right
    button(driver, X, 0.1)  # X shoots
    time.sleep(2.5)
    # Another tab in front: this one is hidden, and its game clock must stand still meanwhile.
    game = driver.current_window_handle
    driver.switch_to.new_window("tab")
    time.sleep(HIDDEN_S)
    driver.close()
    driver.switch_to.window(game)
    button(driver, DPAD_LEFT, 0.5)
    button(driver, BACK, 2.0)  # Back is Esc, held past any shot in flight
    time.sleep(1.0)
    button(driver, B, 0.1)  # B is the "no" of "Play Again ?"
    state = bc.wait_done(driver, 30)

_, _, replay_problems = bc.replay_record(binary, build, work, state)
problems += replay_problems
for line in ("press Right", "press Ctrl", "press Left", "press Esc", "press N", "char 110", "press Enter"):
    if line not in state["record"]:
        problems.append("the record holds no %r" % line)
if "shot side=1" not in state["trace"]:
    problems.append("X did not shoot: no shot of the human in the trace")

# While hidden, the wall ran on and the game clock did not: one wait took the hidden seconds more.
timing = state["timing"]
gaps = [(w2 - w1) - (g2 - g1) for (g1, w1), (g2, w2) in zip(timing, timing[1:])]
paused = max(gaps) if gaps else 0
print("the game clock stood still for %.0f ms while the tab was hidden for %.0f ms" % (paused, HIDDEN_S * 1000))
if paused < HIDDEN_S * 1000 * 0.8:
    problems.append("the game clock did not stop while the tab was hidden (largest pause %.0f ms)" % paused)
late = [g for g in gaps if 150 < g < HIDDEN_S * 1000 * 0.8]
if late:
    problems.append("%d waits ended late by more than 150 ms apart from the hidden time" % len(late))
print("gamepad session: %d presses recorded, %d trace lines" %
      (state["record"].count(" press "), len(state["trace"].splitlines())))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
