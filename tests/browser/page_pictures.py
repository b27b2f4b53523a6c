#!/usr/bin/python3
# The court and the splash the page's program draws as it starts (the picture maker's routines, linked into
# it) must be the native build's court.scn and dunk.scn byte for byte: the page downloads no pictures.
#   page_pictures.py BINARY BUILD_DIR SITE_DIR
import base64
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

_, build, site = sys.argv[1:4]
bc.need_browser(site)
READ = ("var fs = window.Module && Module.FS, path = '/game/' + arguments[0];"
        "if (!fs || !fs.analyzePath(path).exists) return null;"
        "var b = fs.readFile(path), s = ''; for (var i = 0; i < b.length; i++) s += String.fromCharCode(b[i]);"
        "return btoa(s);")
problems = []
with bc.served(site) as url, bc.browser() as driver:
    driver.get(url + "?seed=1")
    if os.path.exists(os.path.join(site, "rimblaze.data")):
        problems.append("the site still carries rimblaze.data")
    for name in ("court.scn", "dunk.scn"):
        drawn, end = None, time.monotonic() + 30
        while drawn is None and time.monotonic() < end:
            drawn = driver.execute_script(READ, name)
            time.sleep(0.1)
        with open(os.path.join(build, name), "rb") as f:
            native = f.read()
        if drawn is None:
            problems.append("the page drew no %s" % name)
        elif base64.b64decode(drawn) != native:
            problems.append("the page's %s differs from the native build's (%d bytes, %d natively)" %
                            (name, len(base64.b64decode(drawn)), len(native)))
        else:
            print("%s: %d bytes, the same as natively" % (name, len(native)))
for p in problems:
    print("problem: " + p)
sys.exit(1 if problems else 0)
