#!/usr/bin/python3
# An online game played in the page, through the game's own relay (tools/relay) on loopback: "pages", two
# Chromium pages, one making the room (?online=host) and the other joining it by the link its panel shows
# (?join=CODE); "window", a page making the room and the window under an Xvfb of the check's own joining it
# (--online join CODE). The keys are pressed live on both sides through the title (both names), a few shots,
# the first player's pause (the other side must say why it waits) and Esc and "n" to the farewell; both
# traces must be the same, and each page's record (both sides' keys) must replay natively to that trace.
# A shot of each page in the match goes to WORK_DIR.
# "ends": the friend's page leaving in the title ends the host's page within 15 s, saying so, its record
# kept; a side of another build joining a page's room makes both refuse, each saying why.
#   online_game.py pages|window|ends BINARY BUILD_DIR SITE_DIR WORK_DIR
import base64
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "relay"))
import browser_common as bc  # noqa: E402

mode, binary, build, site, work = sys.argv[1:6]
work = os.path.abspath(work)
bc.need_browser(site, engines=("chromium",))
try:
    import relay_sides as rs
    import websockets  # noqa: F401
    import aiortc  # noqa: F401
except ImportError as e:
    bc.missing("%s (apt-get install python3-websockets python3-aiortc)" % e)
if mode == "window":  # the window's own tools
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            bc.missing(tool)

# Chromium gathers candidates on loopback only with these (no other interface may be up where it runs).
CHROMIUM_ONLINE = ("--allow-loopback-in-peer-connection", "--use-fake-ui-for-media-stream",
                   "--use-fake-device-for-media-stream", "--disable-features=WebRtcHideLocalIpsWithMdns")
SEED = 4242
problems = []
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)


def room_code(driver, timeout=20):
    """The code of the room the page's game made, once its panel shows it."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        shown = driver.execute_script("var r = document.getElementById('online-room');"
                                      "return r && !r.hidden ? [document.getElementById('online-code').textContent,"
                                      " document.getElementById('online-link').href] : null")
        if shown:
            return shown
        time.sleep(0.05)
    raise TimeoutError("the page shows no room code: %r" % driver.execute_script("return window.rimblaze.output"))


def wait_until(driver, ms):
    bc.wait_game_ms(driver, ms, timeout=60)


def line_shown(driver, text, timeout=5):
    """True once the page's picture holds the line over the game: its output says what the game shows."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if driver.execute_script("return window.rimblaze.onlineLine || ''") == text:
            return True
        time.sleep(0.05)
    return False


def shoot(driver, name):
    png = driver.execute_script("return document.getElementById('screen').toDataURL('image/png')")
    with open(os.path.join(work, name), "wb") as f:
        f.write(base64.b64decode(png.split(",")[1]))


def host_title(host):
    """The first player (the page that made the room): Play to lowered, the options taken, his name."""
    wait_until(host, 5000)
    bc.key(host, "ArrowDown", 0, 2.5)
    for _ in range(4):
        bc.key(host, "Enter")
    for letter in "jordan":
        bc.key(host, "Key" + letter.upper(), ord(letter), 0.04)
    bc.key(host, "Enter")


def play_and_leave(host, joiner_keys, other):
    """Shots both ways, the first player's pause (the other side says why it waits), then Esc and "n"."""
    wait_until(host, 16000)
    for _ in range(3):
        bc.key(host, "ControlRight", 0, 0.1)  # the first player's shot, or his pass
        joiner_keys("ctrl")  # the second player's: his Ctrl is the left Shift of the game
        time.sleep(1.0)
    shoot(host, "host_match.png")
    host.save_screenshot(os.path.join(work, "host_page.png"))  # the whole page, its panel beside the game
    if other is not None:
        shoot(other, "join_match.png")
    # The pause holds both games: the other side's picture says why.
    host.execute_script("window.rimblazeInput.port(2)")
    if other is not None and not line_shown(other, "The other player paused the game"):
        problems.append("the joining page did not say the other player paused: %r" %
                        other.execute_script("return window.rimblaze.onlineLine"))
    if other is not None:
        shoot(other, "join_paused.png")
    time.sleep(1.0)
    host.execute_script("window.rimblazeInput.port(2)")
    time.sleep(1.0)
    # A page without the keyboard holds both games too.
    host.execute_script("window.dispatchEvent(new Event('blur'))")
    if other is not None and not line_shown(other, "The other player's window is away"):
        problems.append("the joining page did not say the other page is away: %r" %
                        other.execute_script("return window.rimblaze.onlineLine"))
    host.execute_script("window.dispatchEvent(new Event('focus'))")
    time.sleep(1.0)
    # To the farewell from wherever the match stands: Esc out of it, or through the end screens.
    end = time.monotonic() + 30
    while time.monotonic() < end:
        kind = bc.screen_kind(host)
        if kind == "prompt":
            time.sleep(0.5)
            bc.key(host, "KeyN", ord("n"))
            return
        bc.key(host, {"over": "Enter", "stats": "Space"}.get(kind, "Escape"), 32 if kind == "stats" else 0, 0.3)
        time.sleep(1.5)
    shoot(host, "host_no_prompt.png")
    problems.append("the host's page did not reach \"Play Again ?\" (see host_no_prompt.png)")


def compare(host_state, other_trace, other_code, label):
    if host_state["code"] != 0:
        problems.append("the host's page ended with %s: %s" % (host_state["code"], host_state["output"][-400:]))
    if not host_state["trace"] or "online=1" not in host_state["trace"]:
        problems.append("the host's trace says no online match: %r" % (host_state["trace"] or "")[:300])
    if host_state["trace"] != other_trace:
        problems.append("the host's trace and the %s's differ (see %s)" % (label, work))
    if other_code != host_state["code"]:
        problems.append("the host ended with %s, the %s with %s" % (host_state["code"], label, other_code))
    for name, text in (("host.trace", host_state["trace"] or ""), (label + ".trace", other_trace or "")):
        with open(os.path.join(work, name), "w") as f:
            f.write(text)


def replay(state, label):
    record = state.get("record") or ""
    if "# online: " not in record:
        problems.append("the %s's record is not an online one: %r" % (label, record[:200]))
    _, _, wrong = bc.replay_record(binary, build, os.path.join(work, label + "_replay"), state)
    problems.extend("the %s's record: %s" % (label, p) for p in wrong)


started = time.monotonic()
with rs.relay() as (port, relay_process), bc.served(site) as url:
    address = url + "?relay=ws://127.0.0.1:%d/&trace=1" % port
    if mode == "pages":
        with bc.browser(arguments=CHROMIUM_ONLINE) as host, bc.browser(arguments=CHROMIUM_ONLINE) as joiner:
            host.get(address + "&online=host&seed=%d" % SEED)
            code, link = room_code(host)
            if "join=" + code not in link:
                problems.append("the panel's link %r does not join the room %s" % (link, code))
            joiner.get(link + "&trace=1")

            def joiner_keys(what):
                bc.key(joiner, "ControlLeft", 0, 0.1) if what == "ctrl" else None

            host_title(host)
            wait_until(joiner, 10400)
            for letter in "bird":
                bc.key(joiner, "Key" + letter.upper(), ord(letter), 0.04)
            bc.key(joiner, "Enter")
            play_and_leave(host, joiner_keys, joiner)
            host_state = bc.wait_done(host, 30)
            join_state = bc.wait_done(joiner, 30)
            compare(host_state, join_state["trace"], join_state["code"], "joiner")
            if "name2=BIRD" not in (host_state["trace"] or ""):
                matches = [line for line in (host_state["trace"] or "").split("\n") if line.startswith("match")]
                problems.append("the joiner's name is not the second player's: %r" % matches[:1])
            replay(host_state, "host")
            replay(join_state, "joiner")
            if host_state["record"] != join_state["record"]:
                problems.append("the two pages' records differ")
    elif mode == "ends":
        with bc.browser(arguments=CHROMIUM_ONLINE) as host, bc.browser(arguments=CHROMIUM_ONLINE) as joiner:
            # The friend's page goes in the title: the host's page says so and ends within 15 s, its record kept.
            host.get(address + "&online=host&seed=%d" % SEED)
            code, link = room_code(host)
            joiner.get(link + "&trace=1")
            wait_until(joiner, 3000)
            joiner.get("about:blank")
            left = time.monotonic()
            host_state = bc.wait_done(host, 20)
            took = time.monotonic() - left
            print("the friend's page left: the host's page ended %.1f s later" % took)
            if took > 15:
                problems.append("the host's page ended %.1f s after the friend left, not within 15 s" % took)
            if host_state.get("onlineLine") != "The other player left the game":
                problems.append("the host's page did not say the friend left: %r" % host_state.get("onlineLine"))
            if host_state["code"] != 0:
                problems.append("the host's page ended with %s: %s" % (host_state["code"], host_state["output"]))
            replay(host_state, "host_left")
            # A side of another build joins a page's room: both refuse the game, each saying why.
            host.get(address + "&online=host&seed=%d" % SEED)
            code, _ = room_code(host)
            other = os.path.join(work, "other_build")
            os.makedirs(os.path.join(other, "home"))
            with open(os.path.join(other, "script"), "w") as f:
                f.write("")
            run = subprocess.run([os.path.abspath(binary), "--online", "join", code, "--relay", "127.0.0.1:%d" % port,
                                  "--headless", "--script", "script", "--online-build-id", "RimBlaze-0.0-other"],
                                 cwd=other, env=dict(os.environ, HOME=os.path.join(other, "home")),
                                 capture_output=True, text=True, timeout=30)
            refused = bc.wait_done(host, 20)
            if refused["code"] != 1 or "another build" not in refused["output"]:
                problems.append("the page met another build: exit %s, %r" % (refused["code"], refused["output"]))
            if run.returncode != 1 or "another build" not in run.stderr:
                problems.append("the other build met the page: exit %s, %r" % (run.returncode, run.stderr))
            print("both refused: %s" % refused["output"].strip().split("\n")[-1])
    else:
        with bc.xvfb_display("800x600") as display, bc.browser(arguments=CHROMIUM_ONLINE) as host:
            host.get(address + "&online=host&seed=%d" % SEED)
            code, _ = room_code(host)
            home = os.path.join(work, "window_home")
            os.makedirs(home)
            for picture in ("court.scn", "dunk.scn"):
                shutil.copy(os.path.join(build, picture), work)
            env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"), DISPLAY=display, SDL_AUDIODRIVER="dummy")
            with open(os.path.join(work, "window.out"), "w") as out:
                window = subprocess.Popen([os.path.abspath(binary), "--online", "join", code, "--relay",
                                           "127.0.0.1:%d" % port, "--trace", "window.trace", "--record",
                                           "window.record"], cwd=work, env=env, stdout=out, stderr=subprocess.STDOUT)
            try:
                found = subprocess.run(["xdotool", "search", "--sync", "--name", "^RimBlaze"], env=env,
                                       capture_output=True, text=True, timeout=30).stdout.split()
                win = found[0] if found else None
                for _ in range(100):  # an unfocused window holds both games: focused until it has it
                    subprocess.run(["xdotool", "windowfocus", "--sync", win], env=env, capture_output=True)
                    if subprocess.run(["xdotool", "getwindowfocus"], env=env, capture_output=True,
                                      text=True).stdout.strip() == win:
                        break
                    time.sleep(0.1)

                def joiner_keys(what):
                    subprocess.run(["xdotool", "key", "Control_L"], env=env)

                host_title(host)
                wait_until(host, 10400)
                subprocess.run(["xdotool", "type", "--delay", "120", "bird"], env=env)
                time.sleep(0.4)
                subprocess.run(["xdotool", "key", "Return"], env=env)
                play_and_leave(host, joiner_keys, None)
                host_state = bc.wait_done(host, 30)
                window.wait(30)
            finally:
                if window.poll() is None:
                    window.kill()
                    window.wait()
            with open(os.path.join(work, "window.trace")) as f:
                window_trace = f.read()
            compare(host_state, window_trace, window.returncode, "window")
            if "name2=BIRD" not in (host_state["trace"] or ""):
                problems.append("the name typed in the window is not the second player's")
            replay(host_state, "host")
            with open(os.path.join(work, "window.record")) as f:
                if f.read() != host_state["record"]:
                    problems.append("the window's record and the page's differ (see %s)" % work)
            with open(os.path.join(work, "host.record"), "w") as f:
                f.write(host_state["record"])
    if relay_process.poll() is not None:
        problems.append("the relay ended under the check")

for p in problems:
    print("problem: " + p)
if problems:
    sys.exit(1)
told = ("the friend's leaving and another build told" if mode == "ends" else
        "the same game on both sides through the relay, replayed natively to the same trace")
print("%s: %s, in %.0f s" % (mode, told, time.monotonic() - started))
