#!/usr/bin/python3
# The page's storage as safe as the window's files, with live keys: two tabs each playing a match and
# leaving it keep both lines; a match left by reloading the page is kept as left, and so is one left by
# ticking "Two players", which asks first (and, told no, leaves the match alone); storage the browser
# refuses (site data blocked, indexedDB.open throwing or failing) is told once on the page; the matches an
# earlier build kept in its history.tsv are shown too. The history panel of a later visit shows what was
# kept. Screenshots go to the work folder.
#   page_storage.py SITE_DIR WORK_DIR
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_common as bc  # noqa: E402

site, work = sys.argv[1:3]
bc.need_browser(site)
os.makedirs(work, exist_ok=True)
problems = []


def kept(driver, url):
    """(matches, left) the history panel of a fresh visit counts."""
    driver.get(url)
    text = bc.history_panel(driver)
    played = re.search(r"(\d+) match", text)
    left = re.search(r"^all +\d+ +\d+ +\d+ +(\d+)", text, re.M)
    return (int(played.group(1)) if played else 0, int(left.group(1)) if left else 0), text


def two_tabs(url):
    with bc.browser() as driver:
        first = driver.current_window_handle
        driver.get(url)
        driver.switch_to.new_window("window")
        second = driver.current_window_handle
        driver.get(url)
        for tab in (first, second):  # both into a match before either is kept
            driver.switch_to.window(tab)
            bc.live_match(driver)
        for tab in (first, second):
            driver.switch_to.window(tab)
            bc.leave_match(driver)
        driver.switch_to.window(first)
        (played, left), text = kept(driver, url)
        print("two tabs: %d matches kept, %d left" % (played, left))
        if (played, left) != (2, 2):
            problems.append("two tabs each left a match; kept: %r" % text[:300])


def leaving(url):
    with bc.browser() as driver:
        driver.get(url)
        bc.live_match(driver)
        driver.get(url)  # the reload, mid-match
        (played, left), text = kept(driver, url)
        print("reloaded mid-match: %d matches kept, %d left" % (played, left))
        if (played, left) != (1, 1):
            problems.append("the match left by a reload is not kept as left: %r" % text[:300])
        # "Two players" mid-match: told no, the match goes on; told yes, it is kept as left.
        bc.live_match(driver)
        for answer in (False, True):
            driver.find_element("id", "players").click()
            try:
                alert = driver.switch_to.alert
                asked = alert.text
                alert.accept() if answer else alert.dismiss()
            except Exception:
                asked = None
            print("\"Two players\" mid-match asks: %r" % asked)
            if not asked or "match" not in asked:
                problems.append("\"Two players\" left a match without asking (%r)" % asked)
                break
            if not answer:
                time.sleep(0.5)
                same = driver.execute_script("return !window.rimblaze.done"
                                             " && !document.getElementById('players').checked"
                                             " && performance.getEntriesByType('navigation').length === 1 &&"
                                             " location.search.indexOf('players') < 0")
                if not same:
                    problems.append("told no, \"Two players\" still left the match")
        time.sleep(2)
        driver.get(url)
        (played, left), text = kept(driver, url)
        if (played, left) != (2, 2):
            problems.append("the match left for a game of two is not kept as left: %r" % text[:300])


PUT_OLD_HISTORY = """
var done = arguments[arguments.length - 1], text = arguments[0];
var request = indexedDB.open('/save');
request.onsuccess = function() {
  var db = request.result, t = db.transaction('FILE_DATA', 'readwrite');
  t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode(text)},
                                 '/save/rimblaze/history.tsv');
  t.oncomplete = function() { db.close(); done(true); };
  t.onerror = function() { done(String(t.error)); };
};
request.onerror = function() { done(String(request.error)); };
"""


def earlier_build(url):
    """The history.tsv an earlier build kept in the name's folder: its matches are shown beside the new
    records, once however often the page is visited."""
    with bc.browser() as driver:
        driver.get(url)
        bc.live_match(driver)
        bc.leave_match(driver)
        lines = driver.execute_async_script("var done = arguments[arguments.length - 1];"
                                            "if (!window.rimblazeStorage) done([]);"
                                            "else window.rimblazeStorage.matches().then(done);")
        if len(lines) != 1:
            problems.append("one match played, the page's storage holds %r" % lines)
            return
        old = "# the columns\n" + lines[0] + lines[0]
        put = driver.execute_async_script(PUT_OLD_HISTORY, old)
        counts = [kept(driver, url)[0] for _ in range(2)]
        print("an earlier build's two matches beside one kept since: %r, then %r" % tuple(counts))
        if put is not True or counts != [(3, 3), (3, 3)]:
            problems.append("an earlier build's history (%r) with one match since: %r" % (put, counts))


BREAK_OPEN = {  # how the browser refuses IndexedDB, made in the page before the game's own scripts run
    "indexedDB.open throws":
        "IDBFactory.prototype.open = function() { throw new DOMException('refused', 'SecurityError'); };",
    "indexedDB.open fails": (
        "IDBFactory.prototype.open = function() { var r = {error: new DOMException('failing', 'UnknownError')};"
        "  setTimeout(function() { if (r.onerror) r.onerror.call(r, {target: r, preventDefault: function() {}}); }, 0);"
        "  return r; };"),
}


def refused(url, how, driver):
    driver.get(url)
    bc.live_match(driver)
    bc.leave_match(driver)
    told = driver.execute_script(
        "return Array.prototype.filter.call(document.querySelectorAll('p'), function(e) {"
        "  var r = e.getBoundingClientRect();"
        "  return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight &&"
        "         /cannot be kept in this browser/.test(e.textContent.replace(/\\s+/g, ' ')); })"
        ".map(function(e) { return e.textContent.replace(/\\s+/g, ' '); })")
    driver.save_screenshot(os.path.join(work, "refused_%s.png" % re.sub(r"\W+", "_", how)))
    print("%s: told %r" % (how, told))
    if len(told) != 1 or "your name and matches cannot be kept in this browser" not in told[0]:
        problems.append("%s: the page tells %r" % (how, told))


with bc.served(site) as url:
    two_tabs(url)
    leaving(url)
    earlier_build(url)
with open(os.path.join(site, "index.html")) as f:
    page = f.read()
for how, script in BREAK_OPEN.items():
    broken = page.replace("<head>", "<head>\n<script>%s</script>" % script, 1)
    with bc.served(site, {"index.html": broken}) as url, bc.browser() as driver:
        refused(url, how, driver)
if bc.ENGINE == "chromium":  # the site's data blocked by the browser's own setting
    with bc.served(site) as url, bc.browser(block_site_data=True) as driver:
        refused(url, "site data blocked", driver)
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
