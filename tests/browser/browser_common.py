# Shared by the browser checks: the site served from a throwaway folder on a free local port, and a
# headless Chromium driven by Selenium with a fresh profile. A missing browser, driver or site skips
# the check (exit code 77) with the reason.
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


def skip(reason):
    print("skipped: " + reason)
    sys.exit(SKIP)


def need_browser(site):
    for tool in ("chromium", "chromedriver"):
        if shutil.which(tool) is None:
            skip(tool + " is not installed (apt-get install chromium chromium-driver)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("python3-selenium is not installed")
    if not os.path.exists(os.path.join(site, "rimblaze.wasm")):
        skip(site + " holds no web build (./rimblaze.sh web build makes it)")


class _Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(site, extra_files=None):
    """Serves the site's files and extra_files ({name: text}) at http://127.0.0.1:PORT/."""
    root = tempfile.mkdtemp(prefix="rimblaze-site-")
    try:
        for name in os.listdir(site):
            os.symlink(os.path.join(os.path.abspath(site), name), os.path.join(root, name))
        for name, text in (extra_files or {}).items():
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(_Quiet, directory=root))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield "http://127.0.0.1:%d/" % server.server_address[1]
        finally:
            server.shutdown()
    finally:
        shutil.rmtree(root, ignore_errors=True)


@contextlib.contextmanager
def browser(profile=None, window="1280,1024"):
    """A headless Chromium; profile: a folder to keep its storage in (a fresh one by default)."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    own = profile is None
    if own:
        profile = tempfile.mkdtemp(prefix="rimblaze-profile-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for arg in ("--headless=new", "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + profile,
                "--window-size=" + window, "--no-first-run", "--mute-audio"):
        options.add_argument(arg)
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


def replay_record(binary, build, work, state):
    """Replays the page's record natively headless; (exit code, trace, problems)."""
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
                         ["--seed", seed.group(1)] + players + ["--script", record_path, "--trace", "trace.txt"])
    with open(os.path.join(work, "replay", "trace.txt")) as f:
        replayed = f.read()
    problems = []
    if code != state["code"]:
        problems.append("exit code %s in the page, %s in the replay" % (state["code"], code))
    if replayed != state["trace"]:
        problems.append("the replay's trace differs from the page's (see %s)" % work)
    return code, replayed, problems
