#!/usr/bin/python3
# An update is all or nothing. A visit of build A; then the server holds B's service worker and wasm with
# A's rimblaze.js (an upload caught half-way): the reloads must go on playing A, whole, never B's wasm with
# A's glue. Once the server holds all of B, the next visit plays B. And a page whose files do not load (no
# wasm on the server, or the wasm of another build) says so in one line with a Reload button, which plays
# once the site is whole again. Build B is A with one of the wasm's imports renamed in the wasm and in its
# glue alike, so that each half of one build cannot link with the other's. Screenshots go to the work folder.
#   site_update.py SOURCE_DIR SITE_DIR WORK_DIR
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

source, site, work = sys.argv[1:4]
bc.need_browser(site)
problems = []


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def imported_functions(wasm):
    """The names of the functions the wasm imports."""
    return [name for name, _ in imported_function_places(wasm)]


def imported_function_places(wasm):
    """The names of the functions the wasm imports, each with where its name stands in the wasm."""
    at, names = 8, []
    while at < len(wasm):
        section, at = wasm[at], at + 1
        size, at = leb(wasm, at)
        if section == 2:
            count, p = leb(wasm, at)
            for _ in range(count):
                length, p = leb(wasm, p)
                p += length
                length, p = leb(wasm, p)
                name, place = wasm[p:p + length].decode(), p
                p += length
                kind, p = wasm[p], p + 1
                if kind == 0:
                    _, p = leb(wasm, p)
                    names.append((name, place))
                elif kind == 1:
                    p += 1
                    flags, p = leb(wasm, p)
                    _, p = leb(wasm, p)
                    if flags & 1:
                        _, p = leb(wasm, p)
                elif kind == 2:
                    flags, p = leb(wasm, p)
                    _, p = leb(wasm, p)
                    if flags & 1:
                        _, p = leb(wasm, p)
                else:
                    p += 2
            return names
        at += size
    return names


def make_build_b(a, b):
    """B: A with its title changed and one import renamed in both the wasm and the glue; its own sw.js."""
    shutil.rmtree(b, ignore_errors=True)
    shutil.copytree(a, b)
    with open(os.path.join(b, "rimblaze.wasm"), "rb") as f:
        wasm = f.read()
    with open(os.path.join(b, "rimblaze.js")) as f:
        glue = f.read()
    # The glue names each import once as a key of its table of imports: quoted, or bare once the
    # script's names are shortened ({rimblaze_page_finish:_rimblaze_page_finish, ...}), or by a short name
    # of its own once the build shortens the imports too ({aa:___clock_gettime, ...}).

    def key_of(n):
        for key in ('"%s"' % n, "%s:_%s" % (n, n)):
            if glue.count(key) == 1:
                return key
        found = re.findall(r"[{,]%s:_[A-Za-z0-9_$]+" % re.escape(n), glue)
        return found[0] if len(found) == 1 and glue.count(found[0]) == 1 else None
    places = imported_function_places(wasm)
    taken = {n for n, _ in places}
    names = [(n, at) for n, at in places if key_of(n)]
    if not names:
        raise SystemExit("no import of the wasm is named in its glue: %r" % [n for n, _ in places][:8])
    old, at = max(names, key=lambda p: (p[0].startswith("rimblaze_"), len(p[0])))
    # The same length, so that the wasm's sections keep their sizes; a name no other import has.
    new = next(old[:-1] + c for c in "XYZQJK" if old[:-1] + c not in taken and
               not re.search(r"[{,]%s:" % re.escape(old[:-1] + c), glue))
    with open(os.path.join(b, "rimblaze.wasm"), "wb") as f:
        f.write(wasm[:at] + new.encode() + wasm[at + len(old):])
    key = key_of(old)
    with open(os.path.join(b, "rimblaze.js"), "w") as f:
        f.write(glue.replace(key, key.replace(old, new, 1), 1))
    with open(os.path.join(b, "index.html")) as f:
        page = f.read()
    with open(os.path.join(b, "index.html"), "w") as f:
        f.write(page.replace("<title>RimBlaze</title>", "<title>RimBlaze B</title>"))
    subprocess.run(["cmake", "-DSITE=" + b, "-DTEMPLATE=" + os.path.join(source, "src/host/web/page/service_worker.js"),
                    "-P", os.path.join(source, "cmake/service_worker.cmake")], check=True)
    print("build B renames the import %s to %s" % (old, new))


def put(root, build, names):
    for name in names:
        shutil.copy(os.path.join(build, name), os.path.join(root, name))


def version(build):
    with open(os.path.join(build, "sw.js")) as f:
        return re.search(r"var VERSION = '(\w+)'", f.read()).group(1)


def started(driver, timeout=30):
    """Waits for the page's first frame or its failure: None when it plays, else what it says."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        seen = driver.execute_script("var s = window.rimblaze; return s && (s.firstFrameMs !== null ? 'plays' :"
                                     " s.failed || (s.done ? 'ended: ' + s.output : null))")
        if seen:
            return None if seen == "plays" else seen
        time.sleep(0.1)
    return "neither a frame nor a message in %d s: %r" % (timeout, driver.execute_script(
        "return window.rimblaze && window.rimblaze.output"))


def worker_settled(driver, timeout=30):
    """Has the browser look at sw.js again now (as it does at a visit, a little later) and waits until no
    new worker is being installed; the names of the caches then."""
    driver.execute_async_script(
        "var done = arguments[arguments.length - 1]; navigator.serviceWorker.getRegistration().then("
        "  function(r) { return r && r.update(); }).then(function() { done(); }, function() { done(); });")
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        busy = driver.execute_async_script(
            "var done = arguments[arguments.length - 1]; navigator.serviceWorker.getRegistration().then("
            "  function(r) { done(!r || !!r.installing); }, function() { done(true); });")
        if not busy:
            break
        time.sleep(0.2)
    time.sleep(1.0)  # an activation under way takes the page, and a reload may follow
    return driver.execute_async_script("var done = arguments[arguments.length - 1]; caches.keys().then(done);")


def load_failures(a, b):
    """A first visit to a site that cannot load: each case shows its one line and Reload, which plays once
    the site is whole again."""
    cases = [  # (what, the files of the case in place of A's, the files taken away, the reason's start)
        ("no wasm", [], ["rimblaze.wasm"], "The game did not load ("),
        ("A's glue with B's wasm", ["rimblaze.wasm"], [], "The game did not load ("),
    ]
    for what, from_b, missing, said in cases:
        root = os.path.join(work, "failing")
        shutil.rmtree(root, ignore_errors=True)
        shutil.copytree(a, root)
        with bc.served(root) as url, bc.browser() as driver:
            put(root, b, from_b)
            for name in missing:
                os.rename(os.path.join(root, name), os.path.join(root, name + ".away"))
            driver.get(url + "?seed=5")
            seen = started(driver)
            shown = driver.execute_script(
                "var f = document.getElementById('failed'), r = document.getElementById('reload');"
                "return {line: f ? f.innerText : '', shown: !!f && !f.hidden && f.offsetHeight > 0,"
                "        stage: !document.getElementById('stage').hidden, reload: !!r && r.offsetHeight > 0}")
            driver.save_screenshot(os.path.join(work, "failed_%s.png" % re.sub(r"\W+", "_", what)))
            print("%s: %r" % (what, shown["line"]))
            if seen is None or not seen.startswith(said):
                problems.append("%s: the page says %r, not %r..." % (what, seen, said))
            if not shown["shown"] or shown["stage"] or not shown["reload"] or "\n" in shown["line"].strip():
                problems.append("%s: not one line with Reload in place of the picture: %r" % (what, shown))
            for name in missing:
                os.rename(os.path.join(root, name + ".away"), os.path.join(root, name))
            put(root, a, from_b)
            if shown["reload"]:
                driver.execute_script("window.beforeReload = true")
                driver.find_element("id", "reload").click()
                end = time.monotonic() + 10
                while driver.execute_script("return window.beforeReload === true") and time.monotonic() < end:
                    time.sleep(0.1)
                again = started(driver)
                if again is not None:
                    problems.append("%s: after Reload with the site whole the page says %r" % (what, again))


def half_deploy(a, b):
    root = os.path.join(work, "served")
    shutil.rmtree(root, ignore_errors=True)
    shutil.copytree(a, root)
    with bc.served(root) as url, bc.browser() as driver:
        driver.get(url + "?seed=5")
        end = time.monotonic() + 30
        while not driver.execute_script("return window.rimblazeApp && window.rimblazeApp.ready"):
            if time.monotonic() > end:
                problems.append("the service worker did not keep build A")
                return
            time.sleep(0.1)
        put(root, b, ["sw.js", "rimblaze.wasm"])  # the upload of B under way
        for visit in range(3):
            driver.get(url + ("?seed=5" if visit else ""))
            caches = worker_settled(driver)
            seen = started(driver)
            if seen is not None or driver.title != "RimBlaze" or caches != ["rimblaze-" + version(a)]:
                driver.save_screenshot(os.path.join(work, "half_deploy.png"))
                problems.append("half deployed, visit %d: the page %s, titled %r, keeping %r (A is %s)" %
                                (visit + 1, "plays" if seen is None else "says %r" % seen, driver.title, caches,
                                 version(a)))
        put(root, b, os.listdir(b))  # all of B now
        end = time.monotonic() + 30
        while time.monotonic() < end:
            driver.get(url + "?seed=5")
            caches = worker_settled(driver)
            if driver.title == "RimBlaze B":
                break
        seen = started(driver)
        print("with all of B on the server: %r, %s, keeping %r" % (driver.title, seen or "plays", caches))
        if seen is not None or driver.title != "RimBlaze B" or caches != ["rimblaze-" + version(b)]:
            problems.append("with all of B on the server the page %s, titled %r, keeping %r (B is %s)" %
                            ("plays" if seen is None else "says %r" % seen, driver.title, caches, version(b)))


os.makedirs(work, exist_ok=True)
build_a, build_b = os.path.join(work, "a"), os.path.join(work, "b")
shutil.rmtree(build_a, ignore_errors=True)
shutil.copytree(site, build_a)
make_build_b(build_a, build_b)
load_failures(build_a, build_b)
half_deploy(build_a, build_b)
for p in problems:
    print("  " + p)
print("site update: %s" % ("every check passed" if not problems else "%d problems" % len(problems)))
sys.exit(1 if problems else 0)
