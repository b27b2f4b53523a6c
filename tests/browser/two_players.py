#!/usr/bin/python3
# A two-player session in the page, started by checking its "Two players" box (the address's players=2),
# both players at the keyboard with real key events held at the same moments (the arrows and the right
# Ctrl, W A S D and the left Shift), then two gamepads, the first for the first player and the second
# for the second, running at the same time and shooting. The page's record must name the two players
# and replay natively to the page's trace byte for byte.
#   two_players.py BINARY BUILD_DIR SITE_DIR WORK_DIR
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

binary, build, site, work = sys.argv[1:5]
bc.need_browser(site)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

RIGHT_CONTROL = "\ue051"  # the WebDriver key for the right Ctrl (KeyboardEvent.code ControlRight)
A, X, BACK, DPAD_UP, DPAD_LEFT, DPAD_RIGHT = 0, 2, 8, 12, 14, 15  # the standard mapping's buttons
PLUG_IN = """
function pad(index) {
  return {id: 'test pad ' + index, index: index, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
          buttons: Array.from({length: 17}, function() { return {pressed: false, value: 0}; })};
}
window.pads = [pad(0), pad(1)];
Object.defineProperty(navigator, 'getGamepads', {value: function() { return window.pads; }});
window.dispatchEvent(new Event('gamepadconnected'));
"""


def keys(driver, down, seconds):
    chain = ActionChains(driver)
    for key in down:
        chain.key_down(key)
    chain.perform()
    time.sleep(seconds)
    chain = ActionChains(driver)
    for key in down:
        chain.key_up(key)
    chain.perform()


def buttons(driver, held, seconds):
    """Holds (pad, button) pairs together for seconds."""
    for pad, b in held:
        driver.execute_script("window.pads[%d].buttons[%d].pressed = true" % (pad, b))
    time.sleep(seconds)
    for pad, b in held:
        driver.execute_script("window.pads[%d].buttons[%d].pressed = false" % (pad, b))


problems = []
with bc.served(site) as url, bc.browser() as driver:
    # The page of one player offers the choice: checking "Two players" starts it again with players=2.
    driver.get(url + "?trace=1")
    box = driver.find_element("id", "players")
    if box.is_selected():
        problems.append("the Two players box is checked in a game of one")
    box.click()
    end = time.monotonic() + 10
    while "players=2" not in driver.current_url and time.monotonic() < end:
        time.sleep(0.05)
    if driver.current_url.split("?")[-1] != "trace=1&players=2":
        problems.append("checking Two players led to %s" % driver.current_url)
        driver.get(url + "?trace=1&players=2")
    if not driver.execute_script("return document.getElementById('players').checked"):
        problems.append("the page's Two players box is not checked for players=2")
    driver.find_element("id", "screen").click()  # the keys to the game
    bc.wait_game_ms(driver, 5000)
    for _ in range(4):  # the four options of a game of two at their defaults
        keys(driver, [Keys.RETURN], 0.06)
        time.sleep(0.25)
    for name in ("jo", "bi"):  # the first name, then the second
        for letter in name:
            keys(driver, [letter], 0.06)
            time.sleep(0.1)
        keys(driver, [Keys.RETURN], 0.06)
        time.sleep(0.3)
    bc.wait_game_ms(driver, 16000)  # "Get Ready!" and the tip-off tune are over
    # Both run at once: the first up and right, the second left with W and A, then the shoot keys.
    keys(driver, [Keys.ARROW_UP, Keys.ARROW_RIGHT, "w", "a"], 1.2)
    keys(driver, [Keys.ARROW_LEFT, "d", RIGHT_CONTROL], 0.3)
    keys(driver, [Keys.ARROW_DOWN, "s", Keys.LEFT_SHIFT], 0.3)
    time.sleep(2.5)
    driver.execute_script(PLUG_IN)
    # The pads: the first's d-pad up with the second's left, then each one's shoot button.
    buttons(driver, [(0, DPAD_UP), (1, DPAD_LEFT)], 1.0)
    buttons(driver, [(0, X), (1, A)], 0.1)
    time.sleep(2.5)
    buttons(driver, [(0, DPAD_RIGHT), (1, DPAD_UP)], 0.8)
    buttons(driver, [(0, BACK)], 2.0)  # Back is Esc, held past any shot in flight
    time.sleep(1.0)
    keys(driver, ["n"], 0.06)
    state = bc.wait_done(driver, 30)

_, _, replay_problems = bc.replay_record(binary, build, work, state)
problems += replay_problems
first_line = state["trace"].splitlines()[0] if state["trace"] else ""
if not first_line.endswith(" name=JO players=2 name2=BI"):
    problems.append("no two-player match in the trace: %r" % first_line)
if "--players 2" not in state["record"].splitlines()[0]:
    problems.append("the record does not name --players 2")
for line in ("press Up", "press W", "press A", "press D", "press S", "press RightCtrl", "press LeftShift",
             "press Esc", "press N"):
    if line not in state["record"]:
        problems.append("the record holds no %r" % line)
if " press Ctrl\n" in state["record"]:
    problems.append("a key or pad pressed the left Ctrl, which shoots for neither player")
print("two-player session: %d presses recorded, %d trace lines" %
      (state["record"].count(" press "), len(state["trace"].splitlines())))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
