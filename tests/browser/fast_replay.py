#!/usr/bin/python3
# Fast replay in the page: golden sessions, with shots added, played with headless=1 (the game clock
# only); the page's trace and farewell must be the native headless run's byte for byte, every capture
# taken from the canvas the native PNG pixel for pixel, and the page's record, replayed natively, the
# same trace.
#   fast_replay.py BINARY BUILD_DIR SITE_DIR WORK_DIR
import base64
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402
import png_pixels  # noqa: E402

binary, build, site, work = sys.argv[1:5]
golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden")
# Session, options, and the game times of its shots: splash, title, options, court, play, end screens.
SESSIONS = [
    ("whole_match", ["--seed", "3"], [3000, 4500, 6400, 13300, 100000, 222000, 241000, 243000]),
    ("ega_left_with_esc", ["--seed", "11", "--adapter", "ega"], [4800, 9500, 12800, 30000, 41000, 45000]),
]
bc.need_browser(site)

failures = 0
with bc.browser() as driver:
    for name, options, shots in SESSIONS:
        with open(os.path.join(golden, name + ".script")) as f:
            script = f.read()
        script += "".join("%d shot %s_%d.png\n" % (ms, name, ms) for ms in shots)
        here = os.path.join(work, name)
        os.makedirs(work, exist_ok=True)
        path = os.path.join(work, name + ".script")
        with open(path, "w") as f:
            f.write(script)
        code, output = bc.run_native(binary, build, here, ["--script", path, "--trace", "trace.txt"] + options)
        with open(os.path.join(here, "trace.txt")) as f:
            native_trace = f.read()

        query = "?headless=1&trace=1&script=session.script&seed=" + options[1]
        if "--adapter" in options:
            query += "&adapter=" + options[options.index("--adapter") + 1]
        with bc.served(site, {"session.script": script}) as url:
            driver.get(url + query)
            state = bc.wait_done(driver, 120)
        problems = []
        if state["code"] != code:
            problems.append("exit code %s in the page, %s natively" % (state["code"], code))
        if state["output"] != output:
            problems.append("the page wrote %r, the native run %r" % (state["output"][-200:], output[-200:]))
        if state["trace"] != native_trace:
            with open(os.path.join(work, name + ".page.trace"), "w") as f:
                f.write(state["trace"] or "")
            problems.append("the page's trace differs from the native one (kept as %s.page.trace)" % name)
        if len(native_trace.splitlines()) < 50:
            problems.append("the native trace has only %d lines" % len(native_trace.splitlines()))
        # The page's record of a ?script= session holds the script's keys: replayed natively, the same trace.
        adapter = options[options.index("--adapter"):options.index("--adapter") + 2] if "--adapter" in options else []
        _, _, replay_problems = bc.replay_record(binary, build, os.path.join(work, name + "_record"), state, adapter)
        problems += ["the record: " + p for p in replay_problems]
        taken = {s["file"]: s["png"] for s in state["shots"]}
        for ms in shots:
            file = "%s_%d.png" % (name, ms)
            if file not in taken:
                problems.append("no capture %s in the page" % file)
                continue
            page_png = base64.b64decode(taken[file].split(",", 1)[1])
            with open(os.path.join(work, "page_" + file), "wb") as f:
                f.write(page_png)
            with open(os.path.join(here, file), "rb") as f:
                native = png_pixels.read_rgb(f.read())
            page = png_pixels.read_rgb(page_png)
            if page[:2] != native[:2]:
                problems.append("%s is %dx%d in the page, %dx%d natively" % ((file,) + page[:2] + native[:2]))
            elif page[2] != native[2]:
                differ = sum(1 for i in range(0, len(page[2]), 3) if page[2][i:i + 3] != native[2][i:i + 3])
                problems.append("%s: %d pixels differ from the native capture" % (file, differ))
        print("%s: %d trace lines, %d captures%s" % (name, len(native_trace.splitlines()), len(shots),
                                                     "" if problems else ", all the same as natively"))
        for p in problems:
            print("  " + p)
        failures += len(problems)
sys.exit(1 if failures else 0)
