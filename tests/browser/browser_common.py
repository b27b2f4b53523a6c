# Shared by the browser checks: the site served from a throwaway folder on a free local port, and a
# browser driven by Selenium with a fresh profile: headless Chromium, or WebKit (the engine of Safari) in
# its MiniBrowser on an Xvfb display of its own when RIMBLAZE_BROWSER_ENGINE=webkit. A missing browser,
# driver or site skips the check (exit code 77) with the reason; under CI=true it fails the check instead.
import contextlib
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
ENGINE = os.environ.get("RIMBLAZE_BROWSER_ENGINE", "chromium")
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
WEBKIT_BROWSERS = ["/usr/lib/%s/webkit2gtk-4.1/MiniBrowser" % arch
                   for arch in ("x86_64-linux-gnu", "aarch64-linux-gnu")]


def skip(reason):
    print("skipped: " + reason)
    sys.exit(SKIP)


def missing(what):
    """The check cannot run without what: skipped, or failed under CI=true, where every tool is installed first."""
    if os.environ.get("CI") == "true":
        print(what + ": under CI=true a check fails rather than skip for a missing tool")
        sys.exit(1)
    skip(what)


def webkit_browser():
    return next((b for b in WEBKIT_BROWSERS if os.access(b, os.X_OK)), None)


def skip_reason(site, engine=None, engines=("chromium", "webkit")):
    """What keeps a check from running in ENGINE, as (a few words for the test's name, the whole line), or None."""
    engine = engine or ENGINE
    if engine not in engines:
        return ("%s only" % " and ".join(engines), "this check runs in %s only" % " and ".join(engines))
    if engine == "webkit":
        if not os.access(WEBKIT_DRIVER, os.X_OK) or webkit_browser() is None:
            return ("no WebKitWebDriver",
                    "WebKitWebDriver or its MiniBrowser is not installed (apt-get install webkit2gtk-driver)")
        if shutil.which("Xvfb") is None:
            return ("no Xvfb", "Xvfb is not installed (apt-get install xvfb)")
    else:
        for tool in ("chromium", "chromedriver"):
            if shutil.which(tool) is None:
                return ("no " + tool, tool + " is not installed (apt-get install chromium chromium-driver)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        return ("no python3-selenium", "python3-selenium is not installed")
    if not os.path.exists(os.path.join(site, "rimblaze.wasm")):
        return ("no web build, ./rimblaze.sh web build",
                site + " holds no web build (./rimblaze.sh web build makes it)")
    return None


def need_browser(site, engines=("chromium", "webkit")):
    reason = skip_reason(site, engines=engines)
    if reason and ENGINE not in engines:
        skip(reason[1])
    if reason:
        missing(reason[1])  # a missing tool or site: failed under CI=true


class _Quiet(http.server.SimpleHTTPRequestHandler):
    unplugged = False  # set: every request fails, as with no network

    def log_message(self, *args):
        pass

    def send_head(self):
        if _Quiet.unplugged:
            self.send_error(503, "unplugged")
            return None
        return super().send_head()


class _Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (ConnectionError, BrokenPipeError)):
            super().handle_error(request, client_address)  # a browser that went away mid-file is no fault


@contextlib.contextmanager
def served(site, extra_files=None):
    """Serves the site's files and extra_files ({name: text}, over the site's own of that name) at
    http://127.0.0.1:PORT/."""
    root = tempfile.mkdtemp(prefix="rimblaze-site-")
    try:
        for name in os.listdir(site):
            os.symlink(os.path.join(os.path.abspath(site), name), os.path.join(root, name))
        for name, text in (extra_files or {}).items():
            if os.path.lexists(os.path.join(root, name)):
                os.unlink(os.path.join(root, name))  # a file of the site's own, served changed
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        server = _Server(("127.0.0.1", 0), functools.partial(_Quiet, directory=root))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield "http://127.0.0.1:%d/" % server.server_address[1]
        finally:
            server.shutdown()
    finally:
        shutil.rmtree(root, ignore_errors=True)


def _display_answers(server, number):
    """Whether the Xvfb just started is still running and takes connections on its display."""
    import socket
    time.sleep(0.3)
    if server.poll() is not None:
        return False
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect("/tmp/.X11-unix/X" + number)
            return True
        except OSError:
            return False


@contextlib.contextmanager
def xvfb_display(size="1280x1024"):
    """A display of its own for a browser that needs one: an Xvfb on the first free number. Another X
    server started at the same moment may take the number from it: then a new one is started."""
    for _ in range(5):
        read, write = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                                  pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = os.read(read, 64).decode().strip()
        os.close(read)
        if number and _display_answers(server, number):
            break
        server.terminate()
        server.wait()
    else:
        raise RuntimeError("Xvfb did not start")
    try:
        yield ":" + number
    finally:
        server.terminate()
        server.wait()


@contextlib.contextmanager
def webkit(window):
    """WebKit's MiniBrowser under WebKitWebDriver, on an Xvfb display of its own."""
    from selenium import webdriver
    from selenium.webdriver.webkitgtk.options import Options

    with xvfb_display(window.replace(",", "x")) as display:
        options = Options()
        options.binary_location = webkit_browser()
        options.add_argument("--automation")
        saved = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = display
        try:
            driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
        finally:
            if saved is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = saved
        try:
            yield driver
        finally:
            driver.quit()


@contextlib.contextmanager
def browser(profile=None, window="1280,1024", block_site_data=False, arguments=()):
    """A headless Chromium, or WebKit (RIMBLAZE_BROWSER_ENGINE=webkit, which keeps its storage for the
    session); profile: a folder for Chromium to keep its storage in (a fresh one by default);
    block_site_data: Chromium refuses every site its storage (cookies and site data blocked); arguments:
    more of Chromium's switches."""
    if ENGINE == "webkit":
        with webkit(window) as driver:
            yield driver
        return
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    own = profile is None
    if own:
        profile = tempfile.mkdtemp(prefix="rimblaze-profile-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for arg in ("--headless=new", "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + profile,
                "--window-size=" + window, "--no-first-run", "--mute-audio") + tuple(arguments):
        options.add_argument(arg)
    if block_site_data:
        options.add_experimental_option("prefs", {"profile.default_content_setting_values.cookies": 2})
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        if own:
            shutil.rmtree(profile, ignore_errors=True)


def wait_done(driver, timeout):
    """Waits until the program in the page ended; returns window.rimblaze."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        state = driver.execute_script("return window.rimblaze && window.rimblaze.done ? window.rimblaze : null")
        if state:
            return state
        time.sleep(0.1)
    raise TimeoutError("the program in the page did not end within %d s; its output: %r" %
                       (timeout, driver.execute_script("return window.rimblaze && window.rimblaze.output")))


def run_native(binary, build, work, args):
    """Runs the native game headless in work (a fresh folder with the pictures, and a home of its own, so
    that no name is kept yet, as in a fresh browser profile); (exit code, output)."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"))
    for picture in ("court.scn", "dunk.scn"):
        shutil.copy(os.path.join(build, picture), work)
    env = dict(os.environ, HOME=os.path.join(work, "home"))
    env.pop("XDG_DATA_HOME", None)
    run = subprocess.run([os.path.abspath(binary), "--headless"] + args, cwd=work, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=300)
    return run.returncode, run.stdout.decode("latin-1")


def game_ms(driver):
    """The page's game clock now: it follows the wall, so now less the wall's lead at the last wait."""
    return driver.execute_script("var t = window.rimblaze.timing; if (!t.length) return 0;"
                                 "var last = t[t.length - 1]; return performance.now() - (last[1] - last[0]);")


def wait_game_ms(driver, ms, timeout=30):
    end = time.monotonic() + timeout
    while game_ms(driver) < ms:
        if time.monotonic() > end:
            raise TimeoutError("the game clock did not reach %d ms" % ms)
        time.sleep(0.02)


def replay_record(binary, build, work, state, options=()):
    """Replays the page's record natively headless, with options beside those the record names (the
    adapter, which it does not); (exit code, trace, problems)."""
    import re
    os.makedirs(work, exist_ok=True)
    record_path = os.path.join(work, "record.script")
    with open(record_path, "w") as f:
        f.write(state["record"])
    with open(os.path.join(work, "page.trace"), "w") as f:
        f.write(state["trace"] or "")
    seed = re.search(r"--seed (\d+)", state["record"])
    if seed is None:
        return None, "", ["the record names no seed: " + state["record"][:200]]
    # A two-player session's record names that too.
    players = ["--players", "2"] if re.search(r"^# .*--players 2 ", state["record"]) else []
    code, _ = run_native(binary, build, os.path.join(work, "replay"),
                         ["--seed", seed.group(1)] + players + list(options) +
                         ["--script", record_path, "--trace", "trace.txt"])
    with open(os.path.join(work, "replay", "trace.txt")) as f:
        replayed = f.read()
    problems = []
    if code != state["code"]:
        problems.append("exit code %s in the page, %s in the replay" % (state["code"], code))
    if replayed != state["trace"]:
        problems.append("the replay's trace differs from the page's (see %s)" % work)
    return code, replayed, problems


def emulate_device(driver, width, height, touch):
    """Chromium as a phone or tablet (through CDP): a page of width x height, and a touch screen."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": touch})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})


def touch(driver, kind, points):
    """One touch event through CDP: kind touchStart, touchMove or touchEnd; points, the fingers down
    after it, as (id, x, y) in CSS pixels (those left out of a touchMove are lifted)."""
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                      for i, x, y in points]})


def centre(driver, selector, text=None):
    """The middle of the first shown element matching selector (and holding exactly text), in CSS pixels."""
    found = driver.execute_script(
        "var all = document.querySelectorAll(arguments[0]);"
        "for (var i = 0; i < all.length; i++) { var e = all[i], r = e.getBoundingClientRect();"
        "  if (r.width > 0 && (arguments[1] === null || e.textContent === arguments[1]))"
        "    return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height]; }"
        "return null;", selector, text)
    if found is None:
        raise LookupError("no %s %r shown on the page" % (selector, text))
    return found


def screen_kind(driver):
    """Which screen the canvas shows, from its colours: 'over' (the game-over screen, all blue), 'stats'
    (black with the blue box of "Press <Space>"), 'prompt' ("Play Again ?", yellow on black alone) or
    'other'."""
    seen = driver.execute_script(
        "var c = document.getElementById('screen'); if (!c.width) return null;"
        "var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data, sx = c.width / 640,"
        "    sy = c.height / 480;"
        "function at(x, y) { var i = (Math.floor(y * sy) * c.width + Math.floor(x * sx)) * 4;"
        "  return d[i] << 16 | d[i + 1] << 8 | d[i + 2]; }"
        "var n = {blue: 0, black: 0, yellow: 0, other: 0};"
        "for (var y = 4; y < 480; y += 8) for (var x = 4; x < 640; x += 8) { var v = at(x, y);"
        "  n[v === 0xaa ? 'blue' : v === 0 ? 'black' : v === 0xffff55 ? 'yellow' : 'other']++; }"
        "n.p100 = at(100, 100); n.p444 = at(300, 444); return n;")
    if seen is None:
        return "other"
    if seen["blue"] > 4000:
        return "over"
    if seen["p100"] == 0 and seen["p444"] == 0xAA:
        return "stats"
    if seen["other"] == 0 and seen["blue"] == 0 and seen["yellow"] > 0:
        return "prompt"
    return "other"


def key(driver, code, ch=0, seconds=0.06):
    """One key pressed and let go in the page as the touch controls enter them (no focus needed): code a
    KeyboardEvent.code, ch the character it types (0 none)."""
    driver.execute_script("window.rimblazeInput.press(arguments[0], arguments[1])", code, ch)
    time.sleep(seconds)
    driver.execute_script("window.rimblazeInput.release(arguments[0])", code)
    time.sleep(0.2)


def live_match(driver, name=None):
    """From the title into a match on the live page, the options at their defaults, typing name (None:
    the name kept); returns once the match is under way."""
    wait_game_ms(driver, 5000)
    for _ in range(5):
        key(driver, "Enter")
    for letter in name or "":
        key(driver, "Key" + letter.upper(), ord(letter.lower()))
    key(driver, "Enter")
    wait_game_ms(driver, game_ms(driver) + 8000)


def leave_match(driver):
    """Esc out of the match under way, then "n" at "Play Again ?": the program ends."""
    # A busy machine may take its time, and an Esc pressed while the game is deep in a wait of its own can
    # go by unread: it is pressed again, up to three times, until "Play Again ?" shows.
    for _ in range(3):
        key(driver, "Escape", 0, 2.0)
        end = time.monotonic() + 20
        while screen_kind(driver) != "prompt" and time.monotonic() < end:
            time.sleep(0.2)
        if screen_kind(driver) == "prompt":
            break
    time.sleep(0.5)
    key(driver, "KeyN", ord("n"))
    return wait_done(driver, 30)


def history_panel(driver, timeout=10):
    """The history panel's text once the page shows it ('' when it shows none in time)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        text = driver.execute_script("var h = document.getElementById('history');"
                                     "return h && !h.hidden ?"
                                     " document.getElementById('history-text').textContent : null")
        if text:
            return text
        time.sleep(0.1)
    return ""


if __name__ == "__main__":
    # browser_common.py SITE: the few words that say why the checks skip, a line for Chromium and one for WebKit
    # ("-" where they run); read by ctest as it lists the browser checks, to name the reason beside each.
    for name in ("chromium", "webkit"):
        why = skip_reason(sys.argv[1], engine=name)
        print(why[0] if why else "-")
