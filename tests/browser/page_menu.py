#!/usr/bin/python3
# The page's menu with real keys: F4 opens it over the picture in a match (no wait of the game ends while
# it shows), Enter turns the sound off, Left twice sets the volume to 80, the shoot key is bound to J by
# pressing J; the page's storage holds each change at once. After a reload the storage still holds them,
# the silence is kept and J shoots: the record holds the game's Ctrl with each J and replays natively to
# the page's trace. In Chromium also on a phone both ways up by touch: the Menu key opens it, the pause
# shows a key to the key list and "Your matches", readable there, the letter pad's Enter is not cramped,
# and the menu's Quit (asked first) ends the session, whose end panel leads to them too. Screenshots go
# to WORK_DIR.
#   page_menu.py BINARY BUILD_DIR SITE_DIR WORK_DIR
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

binary, build, site, work = sys.argv[1:5]
bc.need_browser(site)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

os.makedirs(work, exist_ok=True)
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)


def tap(driver, key, seconds=0.06):
    """A real key, as the keyboard sends it."""
    ActionChains(driver).key_down(key).perform()
    time.sleep(seconds)
    ActionChains(driver).key_up(key).perform()
    time.sleep(0.15)


def stored(driver):
    return driver.execute_script(
        "var o = {}; for (var i = 0; i < localStorage.length; i++) { var k = localStorage.key(i);"
        " if (k.indexOf('rimblaze.') === 0) o[k.slice(9)] = localStorage.getItem(k); } return o;")


def held(driver):
    return driver.execute_script("return window.rimblaze.held || 0")


def waits(driver):
    return driver.execute_script("return window.rimblaze.timing.length")


def menu_on_canvas(driver):
    """The share of the picture's middle that is the menu's blue box."""
    return driver.execute_script(
        "var c = document.getElementById('screen'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "var sx = c.width / 640, sy = c.height / 480, blue = 0, all = 0;"
        "for (var y = 200; y < 280; y += 4) for (var x = 100; x < 540; x += 4) {"
        "  var i = (Math.floor(y * sy) * c.width + Math.floor(x * sx)) * 4; all++;"
        "  if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0xaa) blue++; } return blue / all;")


def shot(driver, name):
    driver.save_screenshot(os.path.join(work, name))


def leave(driver, name):
    """Out of the match and the game; the picture kept when it does not end."""
    try:
        return bc.leave_match(driver)
    except TimeoutError:
        shot(driver, name + "_not_ended.png")
        raise


def bound_presses(record):
    """The J presses of the record, and how many of them sent the game's Ctrl at the same millisecond."""
    lines = record.splitlines()
    presses = sent = 0
    for i, line in enumerate(lines):
        m = re.match(r"(\d+) press J$", line)
        if not m:
            continue
        presses += 1
        if any(re.match(m.group(1) + r" press Ctrl$", other) for other in lines[i + 1:i + 3]):
            sent += 1
    return presses, sent


with bc.served(site) as url, bc.browser(window="1920,1080") as driver:
    if bc.ENGINE == "chromium":
        bc.emulate_device(driver, 1920, 1080, False)
    driver.get(url + "?trace=1")
    bc.live_match(driver)
    tap(driver, Keys.F4)
    time.sleep(0.4)
    check(held(driver) == 3, "F4 did not open the menu (held %r)" % held(driver))
    check(menu_on_canvas(driver) > 0.6, "the menu is not over the picture")
    before = waits(driver)
    time.sleep(1.5)
    check(waits(driver) == before, "the game ran on under the menu")
    shot(driver, "menu_1920x1080.png")
    tap(driver, Keys.RETURN)  # Sound: off
    time.sleep(0.3)
    shot(driver, "menu_sound_off.png")
    tap(driver, Keys.ARROW_DOWN)
    tap(driver, Keys.ARROW_LEFT)
    tap(driver, Keys.ARROW_LEFT)  # Volume: 80
    for _ in range(3):
        tap(driver, Keys.ARROW_DOWN)  # "Keys ..."
    tap(driver, Keys.RETURN)
    for _ in range(4):
        tap(driver, Keys.ARROW_DOWN)  # shoot
    tap(driver, Keys.RETURN)
    tap(driver, "j")
    time.sleep(0.3)
    shot(driver, "menu_keys_bound.png")
    kept = stored(driver)
    print("kept in the page's storage: %r" % kept)
    check(kept.get("mute") == "1", "the sound's silence is not kept at once")
    check(kept.get("volume") == "80", "the volume 80 is not kept at once")
    check(kept.get("key_shoot") == "J", "J for shoot is not kept at once")
    tap(driver, Keys.ESCAPE)
    tap(driver, Keys.ESCAPE)
    time.sleep(0.3)
    check(held(driver) == 0, "Esc did not close the menu")
    time.sleep(1.0)
    check(waits(driver) > before, "the game did not go on after the menu")
    leave(driver, "first_match")

    driver.get(url + "?trace=1")  # the next visit
    bc.wait_game_ms(driver, 3000)
    kept_again = stored(driver)
    check(kept_again == kept, "the storage after a reload is %r" % kept_again)
    check(driver.execute_script("return window.rimblaze.muted") is True, "the silence is not kept after a reload")
    tap(driver, Keys.F4)
    time.sleep(0.4)
    shot(driver, "menu_read_back.png")
    tap(driver, Keys.ESCAPE)
    bc.live_match(driver)
    for _ in range(4):
        tap(driver, "j", 0.1)
        time.sleep(0.8)
    time.sleep(3)  # the last shot's flight and its outcome
    state = leave(driver, "second_match")
    presses, sent = bound_presses(state["record"])
    print("after the reload: %d presses of J, %d of them with the game's Ctrl" % (presses, sent))
    check(presses >= 4 and sent == presses, "J did not shoot after the reload (%d of %d)" % (sent, presses))
    _, _, replay = bc.replay_record(binary, build, os.path.join(work, "replay"), state)
    problems.extend(replay)

    if bc.ENGINE == "chromium":
        for width, height in ((844, 390), (390, 844)):
            name = "%dx%d" % (width, height)
            bc.emulate_device(driver, width, height, True)
            driver.get(url + "?touch=1")
            bc.wait_game_ms(driver, 3000)

            def finger(text):
                x, y, _, _ = bc.centre(driver, "#touch-keys button", text)
                bc.touch(driver, "touchStart", [(0, x, y)])
                time.sleep(0.08)
                bc.touch(driver, "touchEnd", [])
                time.sleep(0.4)

            finger("ABC")  # the letter pad's Enter: its word whole, twice a letter's width
            enter = driver.execute_script("var e = document.querySelector('.tletters .enter'),"
                                          " a = document.querySelector('.tletters button');"
                                          " return [e.scrollWidth, e.clientWidth, a.clientWidth];")
            print("%s: the letter pad's Enter %d px wide (its word %d), a letter %d" %
                  (name, enter[1], enter[0], enter[2]))
            check(enter[0] <= enter[1] and enter[1] >= 2 * enter[2], "%s: the letter pad's Enter is cramped" % name)
            shot(driver, "letters_%s.png" % name)
            finger("Keys")
            finger("Menu")
            check(held(driver) == 3, "%s: the Menu key did not open the menu" % name)
            shot(driver, "menu_touch_%s.png" % name)
            finger("Esc")
            check(held(driver) == 0, "%s: Esc did not close the menu" % name)
            finger("Pause")
            check(held(driver) == 1, "%s: the Pause key did not pause" % name)
            finger("Keys & your matches")
            readable = driver.execute_script(
                "var s = document.getElementById('side'), h = document.getElementById('history'),"
                "    p = document.getElementById('history-text');"
                "if (s.offsetHeight === 0 || h.hidden) return 'not shown';"
                "h.open = true; var r = p.getBoundingClientRect();"
                "if (p.scrollWidth > p.clientWidth + 1) return 'wider than its room: ' + p.scrollWidth;"
                "if (parseFloat(getComputedStyle(p).fontSize) < 11) return 'too small a letter';"
                "if (r.left < 0 || r.right > innerWidth) return 'beyond the screen';"
                "return p.textContent.indexOf('\\n') > 0 ? 'readable' : 'empty';")
            print("%s: Your matches from the pause: %s" % (name, readable))
            check(readable == "readable", "%s: Your matches from the pause: %s" % (name, readable))
            shot(driver, "pause_matches_%s.png" % name)
            x, y, _, _ = bc.centre(driver, "#side-close")
            bc.touch(driver, "touchStart", [(0, x, y)])
            bc.touch(driver, "touchEnd", [])
            time.sleep(0.4)
            check(not driver.execute_script("return document.documentElement.classList.contains('side-open')"),
                  "%s: Back to the game left the list shown" % name)
            finger("Pause")  # goes on
            finger("Menu")
            for _ in range(6):
                bc.key(driver, "ArrowDown")  # "Quit RimBlaze"
            bc.key(driver, "Enter")
            check(held(driver) == 3 and not driver.execute_script("return window.rimblaze.done"),
                  "%s: Quit did not ask first" % name)
            bc.key(driver, "KeyY", ord("y"))
            state = bc.wait_done(driver, 20)
            check(state["code"] == 0, "%s: Quit ended with code %r" % (name, state["code"]))
            link = driver.find_element("id", "to-keys")
            if link.is_displayed():
                link.click()
                time.sleep(0.5)
            readable = driver.execute_script(
                "var s = document.getElementById('side'), h = document.getElementById('history'),"
                "    p = document.getElementById('history-text'), r = s.getBoundingClientRect();"
                "if (s.offsetHeight === 0 || h.hidden || r.top >= innerHeight) return 'not shown';"
                "h.open = true; if (p.scrollWidth > p.clientWidth + 1) return 'wider than its room: ' + p.scrollWidth;"
                "return p.textContent.indexOf('\\n') > 0 ? 'readable' : 'empty';")
            print("%s: Your matches from the end panel: %s" % (name, readable))
            check(readable == "readable", "%s: Your matches from the end panel: %s" % (name, readable))
            shot(driver, "end_matches_%s.png" % name)

for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
