#!/usr/bin/python3
# The page laid out for its screen, in Chromium: at 1920x1080 the picture is the largest 4:3 (1440x1080)
# at the page's left edge and the key list beside it takes the rest of the width, every key on one line;
# on a phone (844x390 and 390x844, touch) the controls sit right under the picture in portrait, and the
# end panel links to the key list, which is then there beneath it. Screenshots go to WORK_DIR.
#   page_layout.py SITE_DIR WORK_DIR
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

site, work = sys.argv[1], sys.argv[2]
bc.need_browser(site, engines=("chromium",))
os.makedirs(work, exist_ok=True)
ENDS = ("".join("%d tap Enter\n" % (5000 + 300 * i) for i in range(6)) +
        "9000 press Esc\n10000 release Esc\n12000 tap n\n")
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)


RECT = "var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width, r.height];"
with bc.served(site, {"ends.script": ENDS}) as url, bc.browser(window="1920,1080") as driver:
    bc.emulate_device(driver, 1920, 1080, False)
    driver.get(url)
    time.sleep(2)
    x, y, w, h = driver.execute_script(RECT, driver.find_element("id", "screen"))
    sx, _, sw, _ = driver.execute_script(RECT, driver.find_element("id", "side"))
    print("1920x1080: the picture %.0fx%.0f at %.0f,%.0f; the key list %.0f wide at %.0f" % (w, h, x, y, sw, sx))
    check(abs(w - 1440) <= 2 and abs(h - 1080) <= 2, "the picture is not 1440x1080")
    check(x <= 2, "a black band of %.0f px stays left of the picture" % x)
    wrapped = driver.execute_script(
        "var out = []; document.querySelectorAll('#keys td').forEach(function(td) {"
        "  var lh = parseFloat(getComputedStyle(td).lineHeight);"
        "  if (td.offsetParent && td.getBoundingClientRect().height > 1.6 * lh) out.push(td.textContent); });"
        " return out;")
    check(not wrapped, "key list lines wrap: %r" % wrapped[:3])
    driver.save_screenshot(os.path.join(work, "desktop_1920x1080.png"))

    for width, height in ((844, 390), (390, 844)):
        bc.emulate_device(driver, width, height, True)
        driver.get(url)
        time.sleep(2)
        name = "%dx%d" % (width, height)
        driver.save_screenshot(os.path.join(work, "phone_%s_playing.png" % name))
        if height > width:
            _, y, _, h = driver.execute_script(RECT, driver.find_element("id", "screen"))
            pad = driver.execute_script("var d = document.querySelector('#touch-move .dpad');"
                                        " return d ? d.getBoundingClientRect().top : null")
            print("%s: the picture ends at %.0f, the controls begin at %s" % (name, y + h, pad))
            check(pad is not None and pad - (y + h) <= 40, "%s: a gap of %s px under the picture" %
                  (name, None if pad is None else round(pad - (y + h))))
        driver.get(url + "?headless=1&seed=3&script=ends.script")
        bc.wait_done(driver, 60)
        link = driver.find_element("id", "to-keys")
        check(link.is_displayed(), "%s: the end panel has no link to the keys" % name)
        if link.is_displayed():
            link.click()
            time.sleep(0.5)
        shown = driver.execute_script(
            "var s = document.getElementById('side'), r = s.getBoundingClientRect();"
            " return s.offsetHeight > 0 && r.top < innerHeight && r.bottom > 0;")
        check(shown, "%s: the key list is not shown from the end panel" % name)
        driver.save_screenshot(os.path.join(work, "phone_%s_keys.png" % name))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
