#!/usr/bin/python3
# The name survives a reload: a first visit (a fresh browser profile, so no name yet) types one at the
# title; the page is loaded again and the next match is played under that name without typing it.
#   name_kept.py SITE_DIR
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

site = sys.argv[1]
bc.need_browser(site)
OPTIONS = "".join("%d tap Enter\n" % (5000 + 300 * i) for i in range(5))  # every option at its default
TYPE_NAME = OPTIONS + "6500 type qz\n6800 tap Enter\n16000 press Esc\n17000 release Esc\n19000 tap n\n"
KEEP_NAME = OPTIONS + "6500 tap Enter\n16000 press Esc\n17000 release Esc\n19000 tap n\n"


def match_name(trace):
    found = re.match(r"match .* name=(\S*)$", (trace or "").split("\n")[0])
    return found.group(1) if found else None  # no match line at all


problems = []
with bc.served(site, {"type.script": TYPE_NAME, "keep.script": KEEP_NAME}) as url, bc.browser() as driver:
    driver.get(url + "?headless=1&trace=1&seed=5&script=keep.script")
    first = match_name(bc.wait_done(driver, 60)["trace"])
    if first != "":
        problems.append("a fresh profile played under the name %r" % first)
    driver.get(url + "?headless=1&trace=1&seed=5&script=type.script")
    state = bc.wait_done(driver, 60)
    if match_name(state["trace"]) != "QZ":
        problems.append("the typed name is not played: %r" % state["trace"].splitlines()[0])
    kept = driver.execute_script("return Module.FS.readFile('/save/rimblaze/player', {encoding: 'utf8'})")
    if kept != "QZ":
        problems.append("the name file in the browser's storage holds %r" % kept)
    driver.get(url + "?headless=1&trace=1&seed=5&script=keep.script")
    again = match_name(bc.wait_done(driver, 60)["trace"])
    if again != "QZ":
        problems.append("after the reload the match is played under %r, not QZ" % again)
print("name after the reload: %r" % again)
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
