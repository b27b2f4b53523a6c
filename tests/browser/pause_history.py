#!/usr/bin/python3
# The page's comforts with real keys (Selenium): in a match, Pause stops the game (no wait ends while
# it is up) and shows "PAUSED" over the picture (put on the canvas once, not again while it stands), F1
# the keys over it, a key closes them back to the
# pause, F2 goes on; a pad's Back and Start together pause too (neither reaching the game) and its
# Guide goes on; Esc leaves the match and "n" quits. The match is kept in the browser's storage
# and shown in the history panel, also after a reload; F3's silence is kept too. The page's record
# replays natively to the page's trace. Screenshots go to the work folder.
#   pause_history.py BINARY BUILD_DIR SITE_DIR WORK_DIR
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

binary, build, site, work = sys.argv[1:5]
bc.need_browser(site)
if bc.shutil.which("convert") is None:
    bc.missing("ImageMagick's convert is not installed (apt-get install imagemagick)")
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

os.makedirs(work, exist_ok=True)


def tap(driver, key, seconds=0.06):
    ActionChains(driver).key_down(key).perform()
    time.sleep(seconds)
    ActionChains(driver).key_up(key).perform()


def waits(driver):
    return driver.execute_script("return window.rimblaze.timing.length")


def yellow(path):
    """How many pixels of the picture are the overlay's yellow (#FFFF55)."""
    import subprocess
    out = subprocess.run(["convert", path, "-fill", "black", "+opaque", "#FFFF55", "-fill", "white", "-opaque",
                          "#FFFF55", "-format", "%[fx:int(mean*w*h+0.5)]", "info:"], stdout=subprocess.PIPE)
    return int(out.stdout or 0)


PLUG_IN = """
window.pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
              buttons: Array.from({length: 17}, function() { return {pressed: false, value: 0}; })};
Object.defineProperty(navigator, 'getGamepads', {value: function() { return [window.pad]; }});
window.dispatchEvent(new Event('gamepadconnected'));
"""

problems = []
with bc.served(site) as url, bc.browser() as driver:
    driver.get(url + "?trace=1")
    driver.execute_script(PLUG_IN)
    bc.wait_game_ms(driver, 5000)
    tap(driver, Keys.F3)  # the page's sound off
    for _ in range(6):  # the options at their defaults, the name kept
        tap(driver, Keys.RETURN)
        time.sleep(0.25)
    bc.wait_game_ms(driver, 15000)
    ActionChains(driver).key_down(Keys.ARROW_RIGHT).perform()
    time.sleep(0.5)
    tap(driver, Keys.PAUSE)
    ActionChains(driver).key_up(Keys.ARROW_RIGHT).perform()
    time.sleep(0.5)
    before = waits(driver)
    draws_before = driver.execute_script("return window.rimblaze.draws")
    driver.save_screenshot(os.path.join(work, "page_paused.png"))
    time.sleep(2)
    still = waits(driver)
    draws_still = driver.execute_script("return window.rimblaze.draws")
    tap(driver, Keys.F1)
    time.sleep(0.5)
    driver.save_screenshot(os.path.join(work, "page_help.png"))
    tap(driver, Keys.SPACE)  # closes the help, back to the pause
    time.sleep(0.5)
    paused_again = waits(driver)
    tap(driver, Keys.F2)
    time.sleep(1.5)
    going_on = waits(driver)
    driver.execute_script("window.pad.buttons[8].pressed = window.pad.buttons[9].pressed = true")
    time.sleep(0.5)
    driver.execute_script("window.pad.buttons[8].pressed = window.pad.buttons[9].pressed = false")
    time.sleep(0.5)
    pad_paused = waits(driver)
    time.sleep(1.5)
    pad_still = waits(driver)
    driver.execute_script("window.pad.buttons[16].pressed = true")
    time.sleep(0.1)
    driver.execute_script("window.pad.buttons[16].pressed = false")
    time.sleep(1.5)
    pad_going_on = waits(driver)
    tap(driver, Keys.ESCAPE, 2.0)
    time.sleep(1.0)
    tap(driver, "n")
    state = bc.wait_done(driver, 30)
    panel = driver.execute_script("return document.getElementById('history-text').textContent")
    muted = state.get("muted")
    driver.get(url)  # the page again: the match and the silence are still there
    time.sleep(3)
    panel_again = driver.execute_script("return document.getElementById('history-text').textContent")
    muted_again = driver.execute_script("return window.rimblaze.muted")

print("waits ended: %d when paused, %d 2 s later, %d after the help, %d going on" %
      (before, still, paused_again, going_on))
if still != before or paused_again != before:
    problems.append("the game ran on while paused")
# The pause is looked at every 30 ms, but its picture does not change: nothing is put on the canvas.
print("rectangles put on the canvas: %d when paused, %d 2 s later" % (draws_before, draws_still))
if draws_before == 0 or draws_still != draws_before:
    problems.append("the paused page was drawn again though its picture did not change (%d rectangles, then %d)" %
                    (draws_before, draws_still))
if going_on <= paused_again:
    problems.append("F2 did not go on")
print("the pad: %d waits ended when Back and Start were let go, %d 1.5 s later, %d after Guide" %
      (pad_paused, pad_still, pad_going_on))
if pad_still != pad_paused:
    problems.append("Back and Start together did not pause")
if pad_going_on <= pad_still:
    problems.append("Guide did not go on")
if state["record"].count(" press Esc\n") != 1 or state["record"].count(" press Enter\n") != 6:
    problems.append("Back or Start reached the game: %d Esc, %d Enter presses" %
                    (state["record"].count(" press Esc\n"), state["record"].count(" press Enter\n")))
if yellow(os.path.join(work, "page_paused.png")) < 2000:
    problems.append("the paused page shows no PAUSED")
if yellow(os.path.join(work, "page_help.png")) < 2000:
    problems.append("the page shows no keys after F1")
_, _, replay_problems = bc.replay_record(binary, build, work, state)
problems += replay_problems
for word in ("F1", "F2", "F3", "Pause"):
    if " " + word + "\n" in state["record"]:
        problems.append("the page's own key %s reached the record" % word)
if " release Right" not in state["record"]:
    problems.append("the arrow held into the pause was not let go")
print(panel)
for text, when in ((panel, "at the end"), (panel_again, "after the reload")):
    if "1 match " not in text or "all                     1     0     0     1" not in text:
        problems.append("the history panel %s does not show the match left: %r" % (when, text[:200]))
if not muted or not muted_again:
    problems.append("F3's silence was not kept (%r, then %r)" % (muted, muted_again))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
