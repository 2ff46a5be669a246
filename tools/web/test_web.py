#!/usr/bin/env python3
"""The browser build played as a phone in headless Chromium, over the DevTools protocol.

A 1080 x 1920 screen at device pixel ratio 3 with touch, real touch events from the protocol
(as a finger's), the page's small state report (runner_web_state) to read what the game did.
Checks the menu on load, a tap on start, a held finger slowing time, the sound starting at the
first touch, a hidden page pausing the run, a death showing the game-over screen, the progress
surviving a reload (IndexedDB), and the offline copy. --smoke runs load, tap and hold only.
--shots DIR saves the menu and the run as PNG files; --figures prints the load and frame-rate
figures, --physics the browser's physics step timing (the page of bench/portable/). Prints one line per check and "N passed, N failed"; exits 1 on a failure.

Usage: test_web.py [--build build-web] [--smoke] [--shots DIR] [--figures] [--only NAME...]
"""
import argparse
import base64
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

try:
    import websocket  # Debian's python3-websocket
except ImportError:
    sys.exit("test_web: needs the websocket client (apt-get install python3-websocket; run with /usr/bin/python3)")

CSS_WIDTH, CSS_HEIGHT, PIXEL_RATIO = 360, 640, 3
START = "GameUI/MainMenu/StartButton"
GAME_OVER = "GameUI/GameOver"
RETRY = "GameUI/GameOver/RetryCont/RetryButton"


class Failure(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    sys.exit("test_web: no chromium on PATH (apt-get install chromium, or set CHROMIUM)")


class Browser:
    """Headless Chromium with WebGL 2 in software, driven over one DevTools websocket."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="runner-web-test-")
        args = [
            find_chromium(), "--headless", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding", "about:blank",
        ]
        # Chromium refuses to start as root with its sandbox on; a user's run keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                sys.exit("test_web: chromium did not start")
            time.sleep(0.1)
        port, path = open(port_file).read().split()[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=60, suppress_origin=True)
        self.next_id = 0
        self.replies = {}
        self.events = queue.Queue()
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:
                with self.lock:
                    self.replies[None] = "closed"
                    self.lock.notify_all()
                return
            if "id" in message:
                with self.lock:
                    self.replies[message["id"]] = message
                    self.lock.notify_all()
            else:
                self.events.put(message)

    def send(self, method, params=None, session=None, timeout=60):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        deadline = time.time() + timeout
        with self.lock:
            while ident not in self.replies:
                if None in self.replies:
                    raise Failure("the browser closed its connection")
                left = deadline - time.time()
                if left <= 0:
                    raise Failure(f"no answer to {method} within {timeout} s")
                self.lock.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def new_page(self, pixel_ratio=PIXEL_RATIO):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, session, pixel_ratio)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab emulating the phone, with the game's state report and a finger."""

    def __init__(self, browser, session, pixel_ratio):
        self.browser = browser
        self.session = session
        self.pixel_ratio = pixel_ratio
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": CSS_WIDTH, "height": CSS_HEIGHT, "deviceScaleFactor": pixel_ratio, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True},
                           timeout)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')} "
                          f"{result['exceptionDetails'].get('exception', {}).get('description', '')}")
        return result["result"].get("value")

    def open(self, url, seconds=120):
        self.mark_old_document()
        self.send("Page.navigate", {"url": url})
        return self.wait_for_game(seconds)

    def reload(self, seconds=120):
        self.mark_old_document()
        self.send("Page.reload", {"ignoreCache": False})
        return self.wait_for_game(seconds)

    def mark_old_document(self):
        """Marks the document shown now, so that waiting for the game is never answered by it."""
        self.evaluate("window.runnerTestOldDocument = true")

    def wait_for_game(self, seconds):
        """Waits for the game's frames; returns the seconds from navigation to the first frame."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                ready = self.evaluate("!window.runnerTestOldDocument && typeof Module !== 'undefined' && "
                                      "!!Module.calledRun && "
                                      "JSON.parse(Module.ccall('runner_web_state','string',[],[])).frame > 2")
            except Failure:
                ready = False
            if ready:
                return self.evaluate("Module.runnerFirstFrameMs / 1000")
            time.sleep(0.2)
        status = self.evaluate("document.getElementById('status').textContent")
        raise Failure(f"the game showed no frames within {seconds} s: {status}")

    def state(self):
        return json.loads(self.evaluate("Module.ccall('runner_web_state','string',[],[])"))

    def locate(self, path):
        return json.loads(self.evaluate(f"Module.ccall('runner_web_locate','string',['string'],[{json.dumps(path)}])"))

    def wait(self, condition, seconds, what):
        deadline = time.time() + seconds
        last = None
        while time.time() < deadline:
            last = self.state()
            if condition(last):
                return last
            time.sleep(0.1)
        raise Failure(f"{what} within {seconds} s; last state {last}")

    def canvas_point(self, fx, fy):
        """The page point of a fraction of the canvas (from its top left)."""
        box = self.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()")
        return box[0] + fx * box[2], box[1] + fy * box[3]

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": ident, "radiusX": 4, "radiusY": 4, "force": 1}
                            for ident, (x, y) in points.items()],
        })

    def tap_object(self, path, seconds=10):
        deadline = time.time() + seconds
        spot = None
        while time.time() < deadline:
            spot = self.locate(path)
            if spot and spot["tappable"]:
                break
            time.sleep(0.1)
        check(spot and spot["tappable"], f"{path} is not shown to tap: {spot}")
        point = self.canvas_point(spot["x"], spot["y"])
        self.touch("touchStart", {0: point})
        time.sleep(0.08)
        self.touch("touchEnd", {})

    def screenshot(self, path):
        """The screen at 540 x 960, the size of the other screenshots in docs/."""
        clip = {"x": 0, "y": 0, "width": CSS_WIDTH, "height": CSS_HEIGHT, "scale": 540 / (CSS_WIDTH * self.pixel_ratio)}
        data = self.send("Page.captureScreenshot", {"format": "png", "clip": clip})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def start_run(page):
    page.wait(lambda s: s["state"] == "WARMUP", 30, "no run warmed up behind the menu")
    page.tap_object(START)
    return page.wait(lambda s: s["state"] == "STARTED", 10, "the tap on start did not start the run")


# The checks. Each gets the shared context and raises Failure on what it finds wrong.

def test_load_shows_the_menu(ctx):
    page = ctx.fresh_page()
    state = page.wait(lambda s: s["state"] == "WARMUP", 30, "no run warmed up behind the menu")
    check((state["width"], state["height"]) == (CSS_WIDTH * PIXEL_RATIO, CSS_HEIGHT * PIXEL_RATIO),
          f"the canvas is not the phone's whole screen in pixels: {state['width']} x {state['height']}")
    start = page.locate(START)
    check(start and start["active"], f"the main menu's start button is not shown: {start}")
    check(page.evaluate("Module.runnerAudioState()") == "suspended",
          "the sound should wait for the first touch (browsers start it suspended)")
    if ctx.shots:
        time.sleep(1.0)
        page.screenshot(os.path.join(ctx.shots, "web-main-menu.png"))


def test_tap_starts_a_run_and_the_sound(ctx):
    page = ctx.page_on_menu()
    start_run(page)
    deadline = time.time() + 5
    while page.evaluate("Module.runnerAudioState()") != "running" and time.time() < deadline:
        time.sleep(0.1)
    check(page.evaluate("Module.runnerAudioState()") == "running", "the sound did not start at the first touch")


def test_a_held_touch_slows_time(ctx):
    page = ctx.page_in_run()
    check(page.state()["ratio"] == 1.0, "time is slowed before any touch")
    middle = page.canvas_point(0.5, 0.6)
    page.touch("touchStart", {1: middle})
    held = page.wait(lambda s: s["ratio"] < 0.99, 5, "a held finger did not slow time")
    # A second finger does not take over: the first one still holds.
    page.touch("touchStart", {1: middle, 2: page.canvas_point(0.3, 0.7)})
    two = page.wait(lambda s: s["touches"] == 2, 3, "the second finger was not seen")
    check(two["ratio"] < 0.99, f"time sped up with a second finger down: {two}")
    if ctx.shots:
        page.screenshot(os.path.join(ctx.shots, "web-run.png"))
    page.touch("touchEnd", {})
    page.wait(lambda s: s["touches"] == 0, 3, "the fingers were not lifted")
    released = page.wait(lambda s: s["ratio"] > held["ratio"] + 0.05 or s["ratio"] == 1.0, 5,
                         "time did not speed up again after the fingers were lifted")
    check(released["energy"] <= 1.0, f"energy out of range: {released}")


def test_the_mouse_is_a_finger(ctx):
    page = ctx.page_in_run()
    page.wait(lambda s: s["ratio"] == 1.0, 10, "time still slowed from before")
    x, y = page.canvas_point(0.5, 0.6)
    page.send("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, "button": "left", "clickCount": 1})
    try:
        page.wait(lambda s: s["ratio"] < 0.99, 5, "a held mouse button did not slow time")
    finally:
        page.send("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x, "y": y, "button": "left",
                                               "clickCount": 1})


def test_a_hidden_page_pauses_the_run(ctx):
    page = ctx.page_in_run()
    check(not page.state()["paused"], "paused before the page was hidden")
    copies = page.evaluate("Module.runnerSaveCopies().done")
    # Headless Chromium has no other window to hide behind: the page is told it is hidden as a
    # browser does (document.hidden, visibilitychange).
    page.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});"
                  "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});"
                  "document.dispatchEvent(new Event('visibilitychange')); true")
    paused = page.wait(lambda s: s["paused"], 3, "the hidden page did not pause the run")
    check(paused["timeScale"] == 0, f"the game clock runs while paused: {paused}")
    deadline = time.time() + 5
    while page.evaluate("Module.runnerSaveCopies().done") <= copies and time.time() < deadline:
        time.sleep(0.1)
    check(page.evaluate("Module.runnerSaveCopies().done") > copies, "hiding the page did not copy the saves out")
    page.evaluate("delete document.hidden; delete document.visibilityState;"
                  "document.dispatchEvent(new Event('visibilitychange')); true")
    time.sleep(0.5)
    check(page.state()["paused"], "the run resumed on its own when the page came back (it waits for the player)")
    ctx.spent()


def test_a_death_shows_the_game_over_screen(ctx):
    page = ctx.browser.new_page()
    # Straight into a run on the sweeping bar, which a runner left alone does not pass.
    page.open(ctx.url + "?section=Obstacle_00")
    page.wait(lambda s: s["state"] == "STARTED", 30, "the run on the section did not start")
    page.wait(lambda s: s["state"] == "GAME_OVER", 90, "the runner left alone did not die")
    deadline = time.time() + 10
    while not page.locate(GAME_OVER)["active"]:
        check(time.time() < deadline, "the game-over screen did not come up")
        time.sleep(0.2)
    if ctx.shots:
        time.sleep(1.0)
        page.screenshot(os.path.join(ctx.shots, "web-game-over.png"))
    # The revive offer comes first; retry once its countdown has run out.
    page.tap_object(RETRY, 30)
    page.wait(lambda s: s["state"] == "WARMUP", 15, "retry did not go back to the menu")
    page.send("Page.close")


def test_a_reload_keeps_the_level_and_coins(ctx):
    # The built-in player wins the first level (on whole 1/60 s frames, as headless, whatever
    # the software drawing's frame rate); its progress is then on the page's storage. A
    # low-density screen keeps the frames coming fast enough for the time the check takes.
    page = ctx.browser.new_page(pixel_ratio=1)
    page.open(ctx.url + "?autoplay&fixedstep&seed=11")
    before = page.state()
    won = page.wait(lambda s: s["level"] > before["level"], 280, "the built-in player did not win the first level")
    check(won["coins"] > 0, f"a won level brought no coins: {won}")
    deadline = time.time() + 10
    while page.evaluate("Module.runnerSaveCopies().running") and time.time() < deadline:
        time.sleep(0.1)
    page.open(ctx.url)
    after = page.wait(lambda s: s["state"] == "WARMUP", 30, "no menu after the reload")
    check((after["level"], after["coins"]) == (won["level"], won["coins"]),
          f"the reload lost progress: level {won['level']} and {won['coins']} coins before, "
          f"level {after['level']} and {after['coins']} coins after")
    page.send("Page.close")


def test_it_plays_offline_after_the_first_load(ctx):
    page = ctx.browser.new_page()
    page.open(ctx.url)
    deadline = time.time() + 30
    while not page.evaluate("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"):
        check(time.time() < deadline, "the offline copy (service worker) was not installed")
        time.sleep(0.2)
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions",
              {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    page.reload(120)
    page.wait(lambda s: s["state"] == "WARMUP", 30, "no menu offline")
    page.send("Network.emulateNetworkConditions",
              {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    page.send("Page.close")


SMOKE = [test_load_shows_the_menu, test_tap_starts_a_run_and_the_sound, test_a_held_touch_slows_time]
ALL = SMOKE + [test_the_mouse_is_a_finger, test_a_hidden_page_pauses_the_run, test_a_death_shows_the_game_over_screen,
               test_a_reload_keeps_the_level_and_coins, test_it_plays_offline_after_the_first_load]


class Context:
    """The browser, the server's address and the tab that the checks in a row play on."""

    def __init__(self, browser, url, shots):
        self.browser = browser
        self.url = url
        self.shots = shots
        self.page = None
        self.first_frame_seconds = None

    def fresh_page(self):
        if self.page:
            self.spent()
        self.page = self.browser.new_page()
        self.first_frame_seconds = self.page.open(self.url)
        return self.page

    def page_on_menu(self):
        if not self.page:
            return self.fresh_page()
        if self.page.state()["state"] != "WARMUP":
            return self.fresh_page()
        return self.page

    def page_in_run(self):
        if self.page and self.page.state()["state"] == "STARTED" and not self.page.state()["paused"]:
            return self.page
        page = self.page_on_menu()
        start_run(page)
        return page

    def spent(self):
        """The tab is no use to the next check (paused, or left on a screen)."""
        if self.page:
            try:
                self.page.send("Page.close")
            except Failure:
                pass
        self.page = None


def figures(url):
    """The load and frame figures of a first visit (a new profile: nothing cached): the bytes
    loaded, the time to the first frame, and frames a second on the menu and in a run at the
    phone's density and at density 1."""
    browser = Browser()
    try:
        page = browser.new_page()
        seconds = page.open(url)
        transferred = page.evaluate(
            "performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))"
            ".reduce((n, e) => n + (e.encodedBodySize || 0), 0)")
        print(f"figures: first frame {seconds:.2f} s after navigation on a first visit; "
              f"{transferred / 1048576:.2f} MiB loaded (uncompressed, from a local server)")
        for ratio in (PIXEL_RATIO, 1):
            page = browser.new_page(pixel_ratio=ratio)
            page.open(url)
            time.sleep(3)
            menu_fps = page.state()["fps"]
            start_run(page)
            time.sleep(3)
            run_fps = page.state()["fps"]
            print(f"figures: {menu_fps} fps on the menu, {run_fps} fps in a run at "
                  f"{CSS_WIDTH * ratio} x {CSS_HEIGHT * ratio} (headless Chromium, SwiftShader)")
            page.send("Page.close")
    finally:
        browser.close()


def physics_figures(url):
    """The portable physics timing (bench/portable/PhysicsStepTiming.cpp) run as a page: its
    lines from the console. Needs the page built (-DRUNNER_BUILD_BENCH=ON, target
    PhysicsStepTiming)."""
    browser = Browser()
    try:
        page = browser.new_page()
        page.send("Page.navigate", {"url": url + "bench/PhysicsStepTiming.html"})
        deadline = time.time() + 240
        while time.time() < deadline:
            try:
                event = browser.events.get(timeout=1)
            except queue.Empty:
                continue
            if event.get("method") != "Runtime.consoleAPICalled":
                continue
            text = " ".join(str(a.get("value", "")) for a in event["params"]["args"])
            if text.startswith("physics"):
                print(f"figures (browser): {text}", flush=True)
            if "timing done" in text:
                return
        raise Failure("the physics timing page did not finish within 240 s")
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build-web")
    parser.add_argument("--smoke", action="store_true")
    parser.add_argument("--shots")
    parser.add_argument("--figures", action="store_true")
    parser.add_argument("--physics", action="store_true")
    parser.add_argument("--only", nargs="*")
    options = parser.parse_args()
    if not os.path.exists(os.path.join(options.build, "index.html")):
        sys.exit(f"test_web: no {options.build}/index.html: build it with tools/web_build.sh")
    if options.shots:
        os.makedirs(options.shots, exist_ok=True)
    server = serve.serve(options.build, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    tests = SMOKE if options.smoke else ALL
    if options.only:
        tests = [t for t in ALL if any(name in t.__name__ for name in options.only)]
    browser = Browser()
    passed = failed = 0
    try:
        ctx = Context(browser, url, options.shots)
        for test in tests:
            started = time.time()
            try:
                test(ctx)
                passed += 1
                print(f"PASS {test.__name__} ({time.time() - started:.1f} s)", flush=True)
            except Failure as e:
                failed += 1
                ctx.spent()
                print(f"FAIL {test.__name__} ({time.time() - started:.1f} s): {e}", flush=True)
    finally:
        browser.close()
    try:
        if options.figures:
            figures(url)
        if options.physics:
            physics_figures(url)
    finally:
        server.shutdown()
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
