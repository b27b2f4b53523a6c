#!/usr/bin/python3
# The browser version in headless Chromium, served from this machine: the time from asking for the page
# to its first frame, the CPU its renderer process takes while a match ticks (a scripted human running
# and shooting, in real time), and the site's size gzipped.
#   bench/web_page.py [SITE_DIR]   (default build-web/site; needs chromium, chromium-driver, python3-selenium)
import gzip
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "browser"))
import browser_common as bc  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-web", "site")
bc.need_browser(site)
MEASURE_FROM_MS, MEASURE_S = 20000, 20  # the match of the golden script runs from 13 s on


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def chromium_processes(root, kind):
    """The processes of this browser only (descendants of its driver) of a --type, such as renderer."""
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
        if b"--type=" + kind + b" " in cmdline and b"--top-chrome-webui" not in cmdline:
            found.append(pid)
    return found


with open(os.path.join(here, "..", "tests", "golden", "whole_match.script")) as f:
    script = f.read()
with bc.served(site, {"bench.script": script}) as url, bc.browser() as driver:
    driver.get(url + "?seed=3&script=bench.script")
    first = None
    while first is None:
        first = driver.execute_script("return window.rimblaze && window.rimblaze.firstFrameMs")
        time.sleep(0.05)
    while driver.execute_script("var t = window.rimblaze.timing; return t.length ? t[t.length - 1][0] : 0") \
            < MEASURE_FROM_MS:
        time.sleep(0.1)
    root = driver.service.process.pid
    renderers, gpus = chromium_processes(root, b"renderer"), chromium_processes(root, b"gpu-process")
    before = {pid: cpu_ticks(pid) for pid in renderers + gpus}
    start = time.monotonic()
    time.sleep(MEASURE_S)
    spent = {pid: cpu_ticks(pid) - t for pid, t in before.items()}
    wall = time.monotonic() - start
    trace_t = driver.execute_script("var t = window.rimblaze.timing; return t[t.length - 1][0]")

hz = os.sysconf("SC_CLK_TCK")
share = {pid: 100.0 * ticks / hz / wall for pid, ticks in spent.items()}
page_renderer = max(renderers, key=lambda pid: share[pid])
print("first frame: %.0f ms after the page was asked for" % first)
print("renderer process while the match ticks: %.1f %% of one core (over %.0f s, game time %d to %d ms)" %
      (share[page_renderer], wall, MEASURE_FROM_MS, trace_t))
if gpus:
    print("GPU process meanwhile: %.1f %% of one core" % sum(share[pid] for pid in gpus))
total = 0
for name in sorted(os.listdir(site)):
    with open(os.path.join(site, name), "rb") as f:
        data = f.read()
    packed = len(gzip.compress(data, 9))
    total += packed
    print("  %-14s %8d bytes, %7d gzipped" % (name, len(data), packed))
print("site gzipped: %d bytes (%.0f KB)" % (total, total / 1024.0))
