#!/usr/bin/python3
# The page as an app, in Chromium: the manifest's fields and icons; the picture filling a 1920x937 page
# at 4:3 (the 640x350 mode too) and the sharp whole-number choice; the end panel with its farewell and
# replay files, and "Play again" playing a new session in the same page; after one visit the game starts
# and plays with the network cut; after a new build the new files are served.
#   web_app.py SOURCE_DIR SITE_DIR WORK_DIR
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

source, site, work = sys.argv[1:4]
bc.need_browser(site, engines=("chromium",))
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

problems = []
os.makedirs(work, exist_ok=True)
with open(os.path.join(source, "tests", "golden", "two_matches.script")) as f:
    SHORT = f.read()  # two matches and the farewell


def check(ok, text):
    if not ok:
        problems.append(text)
    return ok


def picture(driver):
    return driver.execute_script("var c = document.getElementById('screen'), r = c.getBoundingClientRect();"
                                 "return {w: r.width, h: r.height, backW: c.width, backH: c.height,"
                                 "        smooth: c.style.imageRendering,"
                                 "        scrollW: document.documentElement.scrollWidth};")


def manifest_checks(driver, url):
    driver.get(url + "?seed=3")
    link = driver.execute_script("var l = document.querySelector('link[rel=manifest]'); return l && l.href")
    if not check(link, "the page links no manifest"):
        return
    found = driver.execute_async_script("var done = arguments[arguments.length - 1];"
                                        " fetch(arguments[0]).then(function(r) {"
                                        "  return r.json(); }).then(done, function(e) { done(String(e)); });", link)
    if not check(isinstance(found, dict), "the manifest does not load: %r" % found):
        return
    for field in ("name", "short_name", "start_url", "background_color", "theme_color"):
        check(found.get(field), "the manifest has no %s" % field)
    check(found.get("name") == "RimBlaze", "the manifest names the game %r" % found.get("name"))
    check(found.get("display") in ("standalone", "fullscreen"), "display %r" % found.get("display"))
    check(found.get("orientation") == "landscape", "orientation %r" % found.get("orientation"))
    icons = found.get("icons", [])
    for size, purpose in (("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")):
        icon = [i for i in icons if i.get("sizes") == size and purpose in i.get("purpose", "any").split()]
        if not check(icon, "no %s icon of purpose %s" % (size, purpose)):
            continue
        got = driver.execute_async_script(
            "var done = arguments[arguments.length - 1], img = new Image(); img.onload = function() {"
            "  done([img.naturalWidth, img.naturalHeight]); }; img.onerror = function() { done(null); };"
            "img.src = new URL(arguments[0], arguments[1]).href;", icon[0]["src"], link)
        check(got == [int(size.split("x")[0])] * 2, "the icon %s loads as %r" % (icon[0]["src"], got))


def fill_checks(driver, url):
    bc.emulate_device(driver, 1920, 937, False)
    for query, rows in (("?seed=3", 480), ("?seed=3&adapter=ega", 350)):
        driver.get(url + query)
        bc.wait_game_ms(driver, 1500)
        p = picture(driver)
        check(p["w"] >= 1240, "%s: the picture is %.0f wide in a 1920x937 page" % (query, p["w"]))
        check(abs(p["w"] * 3 - p["h"] * 4) <= 4, "%s: the picture is %.1fx%.1f, not 4:3" % (query, p["w"], p["h"]))
        check(p["scrollW"] <= 1920, "%s: the page is %d wide" % (query, p["scrollW"]))
        # Sharp at the largest whole number first, each axis on its own (350 rows twice), then smoothed.
        check([p["backW"], p["backH"]] == [640 * int(p["w"] // 640), rows * int(p["h"] // rows)],
              "%s: drawn sharp at %dx%d for %.0fx%.0f" % (query, p["backW"], p["backH"], p["w"], p["h"]))
        if rows == 480:
            driver.save_screenshot(os.path.join(work, "fill_1920x937.png"))
    driver.find_element("id", "sharp").click()  # the whole-number choice, kept for the next visit
    driver.get(url + "?seed=3")
    bc.wait_game_ms(driver, 1500)
    p = picture(driver)
    check(driver.find_element("id", "sharp").is_selected(), "the sharp choice was not kept")
    check(p["w"] == 640 and p["h"] == 480 and p["smooth"] == "pixelated",
          "sharp whole numbers at 1920x937: %r" % p)
    driver.find_element("id", "sharp").click()
    # A whole multiple: the browser's own sharp enlargement of the picture at its size.
    bc.emulate_device(driver, 1280, 1024, False)
    time.sleep(0.3)
    p = picture(driver)
    check(p["w"] == 1280 and p["h"] == 960 and p["backW"] == 640 and p["smooth"] == "pixelated",
          "at 1280x1024 the picture is not the sharp double: %r" % p)


def captures(driver, url, width, height):
    """The shots of the short session played in a page of width x height; the picture's drawn size."""
    bc.emulate_device(driver, width, height, False)
    driver.get(url + "?headless=1&trace=1&seed=11&script=short.script")
    state = bc.wait_done(driver, 60)
    return {s["file"]: s["png"] for s in state["shots"]}, state


def sharp_then_smooth_checks(driver, url):
    # 2.5 times: drawn twice as large, sharp, and smoothed from there; the shots stay the game's own picture.
    bc.emulate_device(driver, 1600, 1200, False)
    driver.get(url + "?seed=3")
    bc.wait_game_ms(driver, 1500)
    p = picture(driver)
    check([p["backW"], p["backH"], p["smooth"]] == [1280, 960, "auto"] and p["w"] == 1600,
          "at 1600x1200 the picture is drawn at %dx%d (%s) for %.0fx%.0f" %
          (p["backW"], p["backH"], p["smooth"], p["w"], p["h"]))
    big, _ = captures(driver, url, 1600, 1200)
    small, _ = captures(driver, url, 800, 600)
    check(big and big == small, "the shots differ between a picture drawn enlarged and one at its own size")


def end_panel_checks(driver, url):
    driver.get(url + "?headless=1&trace=1&seed=11&script=short.script")
    first = bc.wait_done(driver, 60)
    shown = driver.execute_script(
        "var e = document.getElementById('ended'); return {panel: !e.hidden && e.offsetHeight > 0,"
        " stage: document.getElementById('stage').offsetHeight, text: e.innerText,"
        " files: Array.prototype.map.call(document.querySelectorAll('#downloads a'),"
        "                                  function(a) { return a.download; }),"
        " record: document.getElementById('record-link').download, testing: document.getElementById('testing').open,"
        " all: e.textContent}")
    check(shown["panel"] and shown["stage"] == 0, "the end panel is not shown in place of the picture")
    check("Thanks for playing RimBlaze!" in shown["text"], "the panel shows no farewell: %r" % shown["text"][:200])
    check("Download the record" in shown["text"] and shown["record"] == "record.script",
          "no \"Download the record\" link for players: %r" % shown["record"])
    check("For testing" in shown["text"] and not shown["testing"], "the files for testing are not under a closed fold")
    check("Replay files" in shown["all"], "no \"Replay files\" heading under the fold")
    check(shown["files"][:2] == ["trace.txt", "record.script"], "the replay files offered: %r" % shown["files"])
    check("--seed 11" in shown["text"], "the panel does not name the seed to replay with")
    driver.save_screenshot(os.path.join(work, "end_panel.png"))
    driver.find_element("id", "again").click()
    second = bc.wait_done(driver, 60)
    check(second is not first and second["trace"] == first["trace"] and second["code"] == 0,
          "Play again did not play the session again: %r" % (second.get("output") or "")[-200:])
    check(driver.execute_script("return performance.getEntriesByType('navigation').length") == 1 and
          driver.execute_script("return !document.getElementById('ended').hidden"), "Play again reloaded the page")


def version(root):
    with open(os.path.join(root, "sw.js")) as f:
        return re.search(r"var VERSION = '(\w+)'", f.read()).group(1)


def offline_checks(driver, url, root):
    driver.get(url + "?seed=5&trace=1")
    end = time.monotonic() + 30
    while not driver.execute_script("return window.rimblazeApp && window.rimblazeApp.ready"):
        if time.monotonic() > end:
            return check(False, "the service worker did not keep the site")
        time.sleep(0.1)
    kept = driver.execute_async_script(
        "var done = arguments[arguments.length - 1]; caches.keys().then(function(names) { return Promise.all(names.map("
        "  function(n) { return caches.open(n).then(function(c) { return c.keys(); }).then(function(k) {"
        "    return [n, k.map(function(r) { return new URL(r.url).pathname.slice(1); })]; }); })); }).then(done);")
    files = sorted(f for f in os.listdir(root) if f != "sw.js")
    check(len(kept) == 1 and all(f in kept[0][1] for f in files), "kept: %r" % kept)
    # The network cut twice over: the browser's and the server's.
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                           {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    bc._Quiet.unplugged = True
    driver.get(url + "?seed=5&trace=1")
    bc.wait_game_ms(driver, 5000)
    for key in [Keys.RETURN] * 5 + ["o", "f", Keys.RETURN]:
        ActionChains(driver).key_down(key).perform()
        time.sleep(0.06)
        ActionChains(driver).key_up(key).perform()
        time.sleep(0.2)
    bc.wait_game_ms(driver, bc.game_ms(driver) + 8000)
    ActionChains(driver).key_down(Keys.ARROW_RIGHT).perform()
    time.sleep(1.0)
    ActionChains(driver).key_up(Keys.ARROW_RIGHT).key_down(Keys.ESCAPE).perform()
    time.sleep(1.5)
    ActionChains(driver).key_up(Keys.ESCAPE).perform()
    time.sleep(0.8)
    ActionChains(driver).key_down("n").key_up("n").perform()
    state = bc.wait_done(driver, 30)
    driver.save_screenshot(os.path.join(work, "offline_ended.png"))
    check("name=OF" in (state["trace"] or "") and state["trace"].count("\ntick ") >= 5,
          "offline the game did not play: %r" % (state["trace"] or state["output"])[:300])
    bc._Quiet.unplugged = False
    driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                           {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    # A new build: a changed page and the service worker made again from the files, as the build makes it.
    before = version(root)
    with open(os.path.join(root, "index.html")) as f:
        page = f.read()
    with open(os.path.join(root, "index.html"), "w") as f:
        f.write(page.replace("<title>RimBlaze</title>", "<title>RimBlaze, the next build</title>"))
    template = os.path.join(source, "src/host/web/page/service_worker.js")
    subprocess.run(["cmake", "-DSITE=" + root, "-DTEMPLATE=" + template,
                    "-P", os.path.join(source, "cmake/service_worker.cmake")], check=True)
    after = version(root)
    driver.get(url + "?seed=5")
    end = time.monotonic() + 30
    while driver.title != "RimBlaze, the next build" and time.monotonic() < end:
        time.sleep(0.2)
    check(driver.title == "RimBlaze, the next build", "after a new build the page is still %r" % driver.title)
    caches = driver.execute_async_script("var done = arguments[arguments.length - 1]; caches.keys().then(done);")
    check(kept[0][0] == "rimblaze-" + before and after != before and caches == ["rimblaze-" + after],
          "the build's versions %s, then %s; kept at first %r, after the new build %r" %
          (before, after, kept[0][0], caches))


root = os.path.join(work, "site")  # a copy of its own, which the new build changes
shutil.rmtree(root, ignore_errors=True)
shutil.copytree(site, root)
with bc.served(root, {"short.script": SHORT}) as url, bc.browser() as driver:
    manifest_checks(driver, url)
    fill_checks(driver, url)
    sharp_then_smooth_checks(driver, url)
    end_panel_checks(driver, url)
with bc.served(root) as url, bc.browser() as driver:
    offline_checks(driver, url, root)
for p in problems:
    print("  " + p)
print("web app: %s" % ("every check passed" if not problems else "%d problems" % len(problems)))
sys.exit(1 if problems else 0)
