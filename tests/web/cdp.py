"""A small driver for headless Chromium over its DevTools protocol, shaped as a phone: the web
tests (tests/web/test_web.py) and the web benchmark (bench/web_bench.py) start the web server
and the browser through it, send touches, read the console and take screenshots.

Everything waits with a deadline and fails with a message that says what was awaited."""

import asyncio
import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websockets

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# A phone held in landscape: 915 x 412 CSS pixels at a pixel ratio of 2.625.
PHONE = {"width": 915, "height": 412, "deviceScaleFactor": float(os.environ.get("SHARDWICK_WEB_DPR", "2.625")), "mobile": True}


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_http(url, seconds):
    deadline = time.monotonic() + seconds
    while True:
        try:
            with urllib.request.urlopen(url, timeout=2) as r:
                return r.read()
        except Exception as e:  # not up yet
            if time.monotonic() > deadline:
                raise Failure(f"{url} did not answer within {seconds} s ({e})")
            time.sleep(0.1)


def stop_process(proc):
    """Asks a child process to end, and kills it when it has not within 5 s."""
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class Server:
    """scripts/web.sh serve on a free port, for the length of a with-block."""

    def __init__(self, web_dir):
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools", "web_serve.py"), "--dir", web_dir,
             "--port", str(self.port)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def __enter__(self):
        try:
            wait_for_http(self.url, 20)
        except Failure:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        stop_process(self.proc)


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise Failure("no Chromium found (apt-get install chromium)")


class Browser:
    """Headless Chromium with a fresh profile, software WebGL2 (SwiftShader) and no traffic of
    its own, for the length of a with-block."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="shardwick-chromium-")
        self.port = free_port()
        args = [chromium_binary(), "--headless=new", "--use-gl=swiftshader",
                "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run",
                "--disable-quic", "--disable-default-apps", "--mute-audio",
                "--autoplay-policy=user-gesture-required",
                "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                "--disable-backgrounding-occluded-windows",
                f"--user-data-dir={self.profile}", f"--remote-debugging-port={self.port}",
                "--window-size=915,412", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        # A session of its own, so that the browser's helper processes end with it.
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT,
                                     start_new_session=True)

    def __enter__(self):
        try:
            wait_for_http(f"http://127.0.0.1:{self.port}/json/version", 30)
        except Failure:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def page_socket(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=5) as r:
            targets = json.loads(r.read())
        for t in targets:
            if t.get("type") == "page":
                return t["webSocketDebuggerUrl"]
        raise Failure("Chromium shows no page to drive")


class Page:
    """One page over the DevTools protocol: commands, the console's lines, touches."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.waiting = {}
        self.console = []  # (level, text) in arrival order
        self.errors = []  # uncaught exceptions
        self.reader = asyncio.ensure_future(self.read())

    @classmethod
    async def open(cls, browser):
        ws = await websockets.connect(browser.page_socket(), max_size=64 << 20, ping_interval=None)
        page = cls(ws)
        await page.send("Runtime.enable")
        await page.send("Page.enable")
        await page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        await page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        await page.send("Emulation.setEmitTouchEventsForMouse", enabled=False)
        return page

    async def read(self):
        try:
            async for message in self.ws:
                m = json.loads(message)
                if "id" in m:
                    future = self.waiting.pop(m["id"], None)
                    if future and not future.done():
                        future.set_result(m)
                elif m.get("method") == "Runtime.consoleAPICalled":
                    p = m["params"]
                    text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
                    self.console.append((p["type"], text))
                elif m.get("method") == "Runtime.exceptionThrown":
                    d = m["params"]["exceptionDetails"]
                    self.errors.append(d.get("exception", {}).get("description", d.get("text")))
        except websockets.ConnectionClosed:
            pass
        for future in self.waiting.values():
            if not future.done():
                future.set_exception(Failure("the browser closed the connection"))

    async def send(self, method, timeout=60, **params):
        self.next_id += 1
        future = asyncio.get_event_loop().create_future()
        self.waiting[self.next_id] = future
        await self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        try:
            reply = await asyncio.wait_for(future, timeout)
        except asyncio.TimeoutError:
            raise Failure(f"Chromium did not answer {method} within {timeout} s")
        if "error" in reply:
            raise Failure(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    async def close(self):
        self.reader.cancel()
        await self.ws.close()

    async def evaluate(self, expression, timeout=30):
        r = await self.send("Runtime.evaluate", timeout=timeout, expression=expression,
                            returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise Failure(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r.get("result", {}).get("value")

    async def navigate(self, url):
        await self.send("Page.navigate", url=url)

    def lines(self):
        return [text for _, text in self.console]

    async def wait_line(self, fragment, seconds, after=0):
        """Waits for a console line containing `fragment` (from line `after` on); returns its
        index."""
        deadline = time.monotonic() + seconds
        while True:
            for i in range(after, len(self.console)):
                if fragment in self.console[i][1]:
                    return i
            if self.errors:
                raise Failure(f"the page threw while waiting for \"{fragment}\": {self.errors[0]}")
            if time.monotonic() > deadline:
                tail = "\n    ".join(self.lines()[-15:])
                raise Failure(f"no console line \"{fragment}\" within {seconds} s; the last "
                              f"lines:\n    {tail}")
            await asyncio.sleep(0.1)

    async def wait_true(self, expression, seconds, what):
        deadline = time.monotonic() + seconds
        while True:
            try:
                if await self.evaluate(expression):
                    return
            except Failure as e:
                # A page that is being replaced (a reload) answers nothing for a moment.
                if "navigated or closed" not in str(e) and "context" not in str(e):
                    raise
            if time.monotonic() > deadline:
                raise Failure(f"{what} did not happen within {seconds} s")
            await asyncio.sleep(0.1)

    # Touches, in CSS pixels from the top-left corner of the page.
    async def touch(self, kind, points):
        await self.send("Input.dispatchTouchEvent", type=kind,
                        touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])

    async def tap(self, x, y, hold=0.08):
        await self.touch("touchStart", [(0, (x, y))])
        await asyncio.sleep(hold)
        await self.touch("touchEnd", [])

    async def drag(self, x0, y0, x1, y1, seconds=0.6, steps=12):
        await self.touch("touchStart", [(0, (x0, y0))])
        for i in range(1, steps + 1):
            t = i / steps
            await asyncio.sleep(seconds / steps)
            await self.touch("touchMove", [(0, (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))])
        await asyncio.sleep(0.05)
        await self.touch("touchEnd", [])

    async def drag_and_tap(self, x0, y0, x1, y1, tap, probe, seconds=1.2, steps=12):
        """Two fingers at once: finger 0 drags from (x0, y0) to (x1, y1); halfway a second
        finger taps `tap` and lets go while the first one still moves. `probe` (a coroutine) is
        awaited after the second finger has let go, the first one still down; its result is
        returned."""
        await self.touch("touchStart", [(0, (x0, y0))])
        probed = None
        for i in range(1, steps + 1):
            t = i / steps
            await asyncio.sleep(seconds / steps)
            at = (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
            if i == steps // 2:
                await self.touch("touchStart", [(0, at), (1, tap)])
                await asyncio.sleep(0.15)
                # The point named lets go; the other stays down.
                await self.touch("touchEnd", [(1, tap)])
            await self.touch("touchMove", [(0, at)])
            if i == steps // 2 + 2:
                probed = await probe()
        await asyncio.sleep(0.05)
        await self.touch("touchEnd", [])
        return probed

    async def screenshot(self, path):
        r = await self.send("Page.captureScreenshot", format="png")
        data = base64.b64decode(r["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    async def key(self, key, code, keycode):
        """A key pressed and let go, as a hardware keyboard's (the page has the focus)."""
        for kind in ("rawKeyDown", "keyUp"):
            await self.send("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                            windowsVirtualKeyCode=keycode, nativeVirtualKeyCode=keycode)
            await asyncio.sleep(0.05)

    async def orient(self, width, height):
        """The phone turned: the page's viewport becomes width x height CSS pixels."""
        portrait = height > width
        await self.send("Emulation.setDeviceMetricsOverride", **dict(
            PHONE, width=width, height=height,
            screenOrientation={"type": "portraitPrimary" if portrait else "landscapePrimary",
                               "angle": 0 if portrait else 90}))
