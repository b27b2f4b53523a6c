#!/usr/bin/python3
# The browser version served from this machine, in headless Chromium and in WebKit's MiniBrowser (on an
# Xvfb display): the time from asking for the page to its first frame, the CPU the page's process takes
# while a match ticks (a scripted human running and shooting, in real time) in a 1280x1024 page with the
# picture filling it, and the site's size gzipped. With a second site (an earlier build's, for one), Chromium
# measures both in interleaved rounds, the renderer and the GPU process together, so that what the machine
# does meanwhile falls on both alike (ENGINES=chromium,webkit: WebKit's web and GPU processes too).
#   bench/web_page.py [SITE_DIR [EARLIER_SITE_DIR]]   (default build-web/site; ROUNDS=N rounds of each, 3 by
#                                   default; needs chromium, chromium-driver, python3-selenium, and for WebKit
#                                   webkit2gtk-driver and xvfb, else it is left out)
# Ends everything it starts (the page's server, each browser and its driver, any of the browser's
# processes left behind), also when the browser crashes under it, and says so.
import os
import signal
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "browser"))
import browser_common as bc  # noqa: E402
import site_size  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-web", "site")
earlier = sys.argv[2] if len(sys.argv) > 2 else None
ROUNDS = int(os.environ.get("ROUNDS", "3"))
ENGINES = os.environ.get("ENGINES", "chromium").split(",")  # the engines measured against the earlier site
MEASURE_FROM_MS, MEASURE_S = 20000, 20  # the match of the golden script runs from 13 s on


def cpu_ticks(pid):
    """The process's CPU so far (utime + stime), or None once it has ended (a browser ends some of its own)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return int(fields[11]) + int(fields[12])


def browser_processes(root, test):
    """The processes of this browser only (descendants of its driver) whose command line passes test."""
    parent = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as f:
                    parent[int(name)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    found = []
    for pid in parent:
        ancestor = pid
        while ancestor in parent and ancestor != root and ancestor > 1:
            ancestor = parent[ancestor]
        if ancestor != root:
            continue
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ") + b" "  # Chromium may rewrite its own as one string
        except OSError:
            continue
        if test(cmdline):
            found.append(pid)
    return found


def chromium_kind(kind):
    return lambda cmdline: b"--type=" + kind + b" " in cmdline and b"--top-chrome-webui" not in cmdline


# What each engine runs the page in, and what draws for it.
PROCESSES = {
    "chromium": (("renderer", chromium_kind(b"renderer")), ("GPU process", chromium_kind(b"gpu-process"))),
    "webkit": (("web process", lambda c: b"WebKitWebProcess" in c),
               ("GPU process", lambda c: b"WebKitGPUProcess" in c)),
}


with open(os.path.join(here, "..", "tests", "golden", "whole_match.script")) as f:
    script = f.read()


def alive(pid):
    """Whether the process still runs (a zombie does not)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def end_left_behind(engine, pids):
    """Ends the browser's processes that outlived its driver's quit; says how many there were."""
    left = [pid for pid in pids if alive(pid)]
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    if left:
        print("%s: %d of the browser's processes outlived it and were ended" % (engine, len(left)))


def measure(engine, started, site=site, quiet=False):
    """The figures of one run, in % of a core: the page's process, and the drawing processes together;
    started gathers the browser's processes, to end any left behind."""
    bc.ENGINE = engine
    with bc.served(site, {"bench.script": script}) as url, bc.browser() as driver:
        if engine == "chromium":
            bc.emulate_device(driver, 1280, 1024, False)  # the page itself 1280x1024, as a maximised window's
        else:
            driver.set_window_size(1280, 1024)  # the whole Xvfb screen
        driver.get(url + "?seed=3&script=bench.script")
        first = None
        while first is None:
            first = driver.execute_script("return window.rimblaze && window.rimblaze.firstFrameMs")
            time.sleep(0.05)
        while driver.execute_script("var t = window.rimblaze.timing; return t.length ? t[t.length - 1][0] : 0") \
                < MEASURE_FROM_MS:
            time.sleep(0.1)
        shown = driver.execute_script("var r = document.getElementById('screen').getBoundingClientRect();"
                                      "return [innerWidth, innerHeight, r.width, r.height]")
        root = driver.service.process.pid
        started.extend([root] + browser_processes(root, lambda cmdline: True))
        kinds = [(name, browser_processes(root, test)) for name, test in PROCESSES[engine]]
        before = {pid: cpu_ticks(pid) for _, pids in kinds for pid in pids}
        start = time.monotonic()
        time.sleep(MEASURE_S)
        after = {pid: cpu_ticks(pid) for pid in before}
        # A process that ended while measured is left out, and said so.
        ended = [pid for pid in before if before[pid] is None or after[pid] is None]
        if ended:
            print("%s: %d of the browser's processes ended while measured and are not counted" % (engine, len(ended)))
        spent = {pid: after[pid] - before[pid] for pid in before if pid not in ended}
        kinds = [(name, [pid for pid in pids if pid not in ended]) for name, pids in kinds]
        wall = time.monotonic() - start
        trace_t = driver.execute_script("var t = window.rimblaze.timing; return t[t.length - 1][0]")
    hz = os.sysconf("SC_CLK_TCK")
    share = {pid: 100.0 * ticks / hz / wall for pid, ticks in spent.items()}
    figures = []
    for i, (name, pids) in enumerate(kinds):
        # The page's own process is the busiest of its kind; the drawing processes are counted together.
        figures.append(0.0 if not pids else max(share[pid] for pid in pids) if i == 0 else
                       sum(share[pid] for pid in pids))
    if quiet:
        return figures
    print("%s: first frame %.0f ms after the page was asked for; a %dx%d page, the picture %.0fx%.0f" %
          ((engine, first) + tuple(shown)))
    for (name, pids), figure in zip(kinds, figures):
        if pids:
            print("  %s while the match ticks: %.1f %% of one core (over %.0f s, game time %d to %d ms)" %
                  (name, figure, wall, MEASURE_FROM_MS, trace_t))
    return figures


failed = False


def against_earlier(engine):
    """This site and the earlier one in engine, round after round; the median of each."""
    import statistics
    bc.ENGINE = engine
    bc.need_browser(earlier, engines=(engine,))
    page, drawing = (name for name, _ in PROCESSES[engine])
    runs = {"this": [], "earlier": []}
    for n in range(ROUNDS):
        for which, where in (("this", site), ("earlier", earlier)):
            started = []
            try:
                renderer, gpu = measure(engine, started, where, quiet=True)
            finally:
                end_left_behind(engine, started)
            runs[which].append((renderer, gpu))
            print("%s round %d, %-7s site: %s %.1f %%, %s %.1f %%, together %.1f %% of one core" %
                  (engine, n + 1, which, page, renderer, drawing, gpu, renderer + gpu))
    for which in ("this", "earlier"):
        r = statistics.median(x[0] for x in runs[which])
        g = statistics.median(x[1] for x in runs[which])
        t = statistics.median(x[0] + x[1] for x in runs[which])
        print("%s, %-7s site, the median of %d rounds: %s %.1f %%, %s %.1f %%, together %.1f %% of one core" %
              (engine, which, ROUNDS, page, r, drawing, g, t))


if earlier is not None:
    for engine in ENGINES:
        against_earlier(engine)
    print("web_page.py: ended everything it started")
    sys.exit(0)
for engine in ("chromium", "webkit"):
    try:
        bc.ENGINE = engine
        bc.need_browser(site)
    except SystemExit:
        continue  # need_browser said why
    started = []
    try:
        measure(engine, started)
    except Exception as e:  # the browser crashed or stopped answering: its server and driver are ended
        print("%s: the measurement failed, no figures: %s" % (engine, str(e).splitlines()[0] if str(e) else type(e)))
        failed = True
    end_left_behind(engine, started)

site_size.report(site_size.gzipped_sizes(site))
print("web_page.py: ended everything it started")
sys.exit(1 if failed else 0)
