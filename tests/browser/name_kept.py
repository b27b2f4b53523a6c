#!/usr/bin/python3
# The name survives a reload, and a scripted visit leaves it alone. A first visit (a fresh browser profile,
# so no name yet) types one at the title with live keys and leaves the match; the page is loaded again
# and the name is the one kept. Then ?script= visits, which keep nothing, as headless runs keep none:
# one that keeps the name shown plays under none (the player's is never read), one that types JORDAN and
# plays a match changes neither the kept name nor the kept matches.
#   name_kept.py SITE_DIR
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

site = sys.argv[1]
bc.need_browser(site)
OPTIONS = "".join("%d tap Enter\n" % (5000 + 300 * i) for i in range(5))  # every option at its default
TYPE_NAME = OPTIONS + "6500 type jordan\n8000 tap Enter\n16000 press Esc\n17000 release Esc\n19000 tap n\n"
KEEP_NAME = OPTIONS + "6500 tap Enter\n16000 press Esc\n17000 release Esc\n19000 tap n\n"


def match_name(trace):
    found = re.match(r"match .* name=(\S*)$", (trace or "").split("\n")[0])
    return found.group(1) if found else None  # no match line at all


def kept_name(driver):
    """The name in the browser's storage, as the live page reads it before the game starts."""
    bc.wait_game_ms(driver, 1000)
    return driver.execute_script("var p = '/save/rimblaze/player'; return Module.FS.analyzePath(p).exists ?"
                                 " Module.FS.readFile(p, {encoding: 'utf8'}) : null")


def matches_kept(driver):
    found = re.search(r"(\d+) match", bc.history_panel(driver))
    return int(found.group(1)) if found else 0


problems = []
with bc.served(site, {"type.script": TYPE_NAME, "keep.script": KEEP_NAME}) as url, bc.browser() as driver:
    driver.get(url + "?trace=1")
    bc.live_match(driver, "qz")
    state = bc.leave_match(driver)
    if match_name(state["trace"]) != "QZ":
        problems.append("the typed name is not played: %r" % (state["trace"] or "").split("\n")[0])
    driver.get(url)
    if kept_name(driver) != "QZ":
        problems.append("after the reload the name kept is %r, not QZ" % kept_name(driver))
    before = matches_kept(driver)
    driver.get(url + "?headless=1&trace=1&seed=5&script=keep.script")
    scripted = match_name(bc.wait_done(driver, 60)["trace"])
    if scripted != "":
        problems.append("a scripted visit keeping the name shown played under %r, the player's" % scripted)
    driver.get(url + "?trace=1&seed=5&script=type.script")
    state = bc.wait_done(driver, 60)
    if match_name(state["trace"]) != "JORDAN":
        problems.append("the scripted visit did not play under its name: %r" % (state["trace"] or "").split("\n")[0])
    driver.get(url)
    name, after = kept_name(driver), matches_kept(driver)
    print("name after the reload: QZ; after two scripted visits: %r, %d matches kept (%d before)" %
          (name, after, before))
    if name != "QZ" or after != before or before != 1:
        problems.append("after the scripted visits the name kept is %r and %d matches (%d before)" %
                        (name, after, before))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
