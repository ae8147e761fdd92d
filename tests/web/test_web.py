#!/usr/bin/env python3
"""The web build in a real browser: headless Chromium shaped as a phone (915 x 412 CSS pixels at
a pixel ratio of 2.625, touch on) plays it by touch events alone, over the DevTools protocol.

    play     close the opening advert by its close button, PLAY, the weapon, level 1, START,
             then drag to aim at each bottle and tap fire until the level ends; the console
             shows a bottle broken and the result, and the frame is not blank
    reload   after a reload the progress of that level is still stored (IndexedDB)
    pilot    ?autoplay&levels=1-15 plays every level in the page and prints
             "pilot: 15 of 15 levels finished"
    phone    what a phone adds, in one page: held upright the page asks to be turned (and not
             in landscape); the promotion catalogue and its pictures come from the stand-in
             server (tools/promo_server) on another origin; the back gesture (history back)
             and Escape pause a level; two fingers at once, one turning the view while the
             other taps fire; on the main menu the back key quits the game, and the page is
             not left but says so

Where to touch comes from the page (shardwickLocate: a button's centre, the drag that aims at
a tag); the touches themselves are Input.dispatchTouchEvent, as a finger's. Each step waits
with a deadline and a message saying what it waited for. Exit status 0 when every case passed.

    /usr/bin/python3 tests/web/test_web.py [--web build/web] [--only play|pilot|phone]
        [--promo-server PROGRAM] [--shots DIR]
"""

import argparse
import asyncio
import json
import os
import signal
import struct
import subprocess
import tempfile
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

# Software WebGL on a busy two-core machine draws a few frames a second: the waits are long,
# and the game's clock (frame time clamped to 0.1 s) runs slower than the wall's.
START_SECONDS = 240
STEP_SECONDS = 120
LEVEL_SECONDS = 420
PILOT_SECONDS = 900


def log(text):
    print(f"web test: {text}", flush=True)


def png_spread(data):
    """The number of distinct colours in a sample of the PNG's pixels (RGBA, 8 bits, no
    interlace: what Chromium writes)."""
    pos, chunks = 8, []
    width = height = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                return 2  # not a layout this reader knows: do not judge it
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    channels = 4 if colour == 6 else 3
    stride = width * channels
    seen = set()
    prev = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            ul = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - ul
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else ul)) & 255
        if y % 16 == 0:
            for x in range(0, width, 16):
                seen.add(bytes(line[x * channels:x * channels + 3]))
        prev = line
    return len(seen)


class Game:
    def __init__(self, page, shots):
        self.page = page
        self.shots = shots

    async def locate(self, what):
        return await self.page.evaluate(f"window.shardwickLocate ? shardwickLocate({json.dumps(what)}) : null")

    async def wait_for(self, what, seconds):
        deadline = time.monotonic() + seconds
        while True:
            found = await self.locate(what)
            if found:
                return found
            if self.page.errors:
                raise cdp.Failure(f"the page threw while waiting for {what}: {self.page.errors[0]}")
            # An advert may open between screens: a player closes it by its close button.
            if what != "btnAdClose":
                await self.close_advert()
            if time.monotonic() > deadline:
                tail = "\n    ".join(self.page.lines()[-12:])
                raise cdp.Failure(f"{what} did not appear within {seconds} s; the last console "
                                  f"lines:\n    {tail}")
            await asyncio.sleep(0.25)

    async def wait_gone(self, what, seconds):
        deadline = time.monotonic() + seconds
        while await self.locate(what):
            if time.monotonic() > deadline:
                raise cdp.Failure(f"{what} was still there {seconds} s after it was tapped")
            await asyncio.sleep(0.25)

    async def close_advert(self):
        """Closes an advert that is up, by its close button, as a player does."""
        advert = await self.locate("btnAdClose")
        if not advert:
            return False
        log("an advert is up: tap btnAdClose")
        await self.page.tap(*advert["tap"])
        await self.wait_gone("btnAdClose", STEP_SECONDS)
        return True

    async def tap(self, name, seconds=STEP_SECONDS, leaves=True):
        """Taps the button `name` once it is there and no advert covers it; with `leaves`, waits
        until the screen it is on has gone (tapping again if an advert took the tap)."""
        deadline = time.monotonic() + seconds
        while True:
            await self.wait_for(name, max(1, deadline - time.monotonic()))
            await self.close_advert()
            where = await self.locate(name)
            if not where:
                continue
            where = where["tap"]
            log(f"tap {name} at {where[0]:.0f},{where[1]:.0f}")
            await self.page.tap(*where)
            if not leaves:
                return
            gone_by = time.monotonic() + 20
            while time.monotonic() < gone_by:
                await asyncio.sleep(0.5)
                if not await self.locate(name):
                    return
                if await self.locate("btnAdClose"):
                    break  # an advert opened over it: close it and tap again
            if time.monotonic() > deadline:
                raise cdp.Failure(f"{name} was tapped but its screen stayed for {seconds} s")

    async def shot(self, name):
        if self.shots:
            path = os.path.join(self.shots, name + ".png")
            await self.page.screenshot(path)
            log(f"screenshot {path}")

    async def aim(self, tag):
        """Drags the view until a shot strikes the nearest standing object with `tag` (a long
        turn takes more than one drag)."""
        for _ in range(6):
            plan = await self.locate("aim:" + tag)
            if not plan:
                return False
            (x0, y0), (x1, y1) = plan["from"], plan["to"]
            if abs(x1 - x0) < 1 and abs(y1 - y0) < 1:
                return True
            await self.page.drag(x0, y0, x1, y1, seconds=0.4, steps=8)
            await asyncio.sleep(0.3)
        return True


async def open_page(browser, url):
    page = await cdp.Page.open(browser)
    await page.navigate(url)
    return page


async def play(browser, server, shots):
    page = await open_page(browser, server.url)
    game = Game(page, shots)
    started = time.monotonic()
    try:
        await game.wait_for("btnAdClose", START_SECONDS)
        log(f"the opening advert is up after {time.monotonic() - started:.0f} s")
        await game.shot("advert")
        await game.close_advert()
        await game.wait_for("btnPlay", STEP_SECONDS)
        await game.shot("mainmenu")
        await game.tap("btnPlay")
        await game.tap("btnSelect")
        await game.tap("btnLevel1")
        await game.tap("btnStart", LEVEL_SECONDS)
        first = len(page.console)
        # A person's turn first: a drag across the sky, then the aimed ones.
        await page.drag(600, 150, 500, 160, seconds=0.3, steps=6)
        deadline = time.monotonic() + LEVEL_SECONDS
        broken = False
        while time.monotonic() < deadline:
            if any(line.startswith("result: level 1") for line in page.lines()[first:]):
                break
            if not await game.aim("bullet"):
                await asyncio.sleep(0.5)
                continue
            seen = len(page.console)
            if any(line.startswith("result: level 1") for line in page.lines()[first:]):
                break
            try:
                await game.tap("btnshoot", 30, leaves=False)
            except cdp.Failure:
                continue  # the level may have ended in between: the loop's start looks
            # The level's clock runs while we wait: a few seconds for the shot's line, no more (a
            # shot into the sky prints none).
            try:
                await page.wait_line("this is with bullet touched", 4, after=seen)
            except cdp.Failure:
                pass
            for line in page.lines()[seen:]:
                if "touched" in line or line.startswith("result:"):
                    log(f"console: {line}")
            if any("bullet this is with bullet touched" in l for l in page.lines()[seen:]):
                if not broken:
                    await game.shot("level1")
                broken = True
            await asyncio.sleep(0.3)
        else:
            raise cdp.Failure(f"level 1 did not end within {LEVEL_SECONDS} s")
        index = await page.wait_line("result: level 1", 5, after=first)
        result = page.lines()[index]
        log(result)
        if not broken:
            raise cdp.Failure("no bottle broke (no \"bullet this is with bullet touched\" line)")
        if "greeting \"COMPLETED" not in result:
            raise cdp.Failure(f"level 1 was not finished: {result}")
        # The result panel, once the advert that follows a level is closed.
        await asyncio.sleep(2)
        await game.close_advert()
        await asyncio.sleep(2)
        data = await page.screenshot(os.path.join(shots or scratch(), "result.png"))
        colours = png_spread(data)
        if colours < 8:
            raise cdp.Failure(f"the frame after the level is blank ({colours} colours)")
        log(f"the result frame shows {colours} colours in a sample")
        return page
    except Exception:
        await page.close()
        raise


def scratch():
    path = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"shardwick-web-{os.getpid()}")
    os.makedirs(path, exist_ok=True)
    return path


async def reload_keeps_progress(page):
    key = "prefs.json"
    # A mark on the old page tells it from the new one.
    await page.evaluate("window.shardwickBeforeReload = true")
    await page.send("Page.reload")
    await page.wait_true("!window.shardwickBeforeReload && !!window.Module && Module.calledRun === true",
                         START_SECONDS, "the game starting again after the reload")
    # The page keeps the preference folder at /prefs (IDBFS), read back before the game started.
    text = await page.evaluate(
        "(() => { try { return new TextDecoder().decode(Module.FS.readFile("
        "'/prefs/shardwick/" + key + "')); } catch (e) { return null; } })()")
    if not text:
        raise cdp.Failure("after the reload no preference file was read back from IndexedDB")
    stored = json.loads(text)
    levels = {k: v for k, v in stored.get("int", {}).items() if k.endswith(".max_level")}
    log(f"after the reload the stored progress is {levels}")
    if not levels or max(int(v) for v in levels.values()) < 2:
        raise cdp.Failure(f"the finished level is not in the stored progress after a reload: {text[:300]}")


async def pilot(browser, server):
    page = await open_page(browser, server.url + "?autoplay&levels=1-15")
    try:
        index = await page.wait_line("pilot: ", PILOT_SECONDS)
        line = page.lines()[index]
        log(line)
        if line.strip() != "pilot: 15 of 15 levels finished":
            raise cdp.Failure(f"the pilot did not finish every level: {line}")
    finally:
        await page.close()


# Before the page's script: the game is given a settings file naming the stand-in promotion
# server (--config), written into its file system as it starts, as a player's own settings would
# be.
WITH_CONFIG = """(() => {
  let module;
  Object.defineProperty(window, "Module", { configurable: true, get() { return module; },
    set(m) {
      module = m;
      if (!m || !Array.isArray(m.preRun) || m.shardwickConfigGiven) return;
      m.shardwickConfigGiven = true;
      m.arguments.push("--config", "/tmp/settings.json");
      m.preRun.push(() => FS.writeFile("/tmp/settings.json", %s));
    } });
})();"""


class PromoServer:
    """tools/promo_server on a free port, for the length of a with-block."""

    def __init__(self, program):
        program = os.path.abspath(program)
        if not os.access(program, os.X_OK):
            raise cdp.Failure(f"no promotion server program at {program} (bash scripts/web.sh test "
                              "builds it)")
        self.folder = tempfile.mkdtemp(prefix="shardwick-promo-")
        port = cdp.free_port()
        self.url = f"http://127.0.0.1:{port}/"
        self.out = open(os.path.join(self.folder, "out.txt"), "w+")
        self.proc = subprocess.Popen(
            [program, "--port", str(port), "--registrations",
             os.path.join(self.folder, "registrations.txt")],
            cwd=self.folder, stdout=self.out, stderr=subprocess.STDOUT)

    def __enter__(self):
        deadline = time.monotonic() + 20
        while "promotion server on" not in self.output():
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.__exit__()
                raise cdp.Failure(f"the promotion server did not start: {self.output()}")
            time.sleep(0.1)
        return self

    def output(self):
        self.out.seek(0)
        return self.out.read()

    def __exit__(self, *exc):
        cdp.stop_process(self.proc)
        self.out.close()


async def turn_prompt_shown(page):
    return await page.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none"


async def back(page, how):
    """The back key by the back gesture (history back) or by Escape. In full screen the
    browser takes the first Escape to leave it; the next one reaches the page."""
    if how != "Escape":
        await page.evaluate("history.back()")
        return
    full = await page.evaluate("!!document.fullscreenElement")
    await page.key("Escape", "Escape", 27)
    if full:
        await page.wait_true("!document.fullscreenElement", 10, "Escape leaving full screen")
        await page.key("Escape", "Escape", 27)


async def phone(browser, server, promo, shots):
    page = await cdp.Page.open(browser)
    game = Game(page, shots)
    settings = {"promotion_server": promo.url + "Moreapps/",
                "registration_address": promo.url + "gcm_server_php/customegcmusers1.php"}
    await page.send("Page.addScriptToEvaluateOnNewDocument",
                    source=WITH_CONFIG % json.dumps(json.dumps(settings)))
    try:
        await page.navigate(server.url)
        # Held upright the page asks to be turned; in landscape it does not.
        await page.orient(cdp.PHONE["height"], cdp.PHONE["width"])
        await asyncio.sleep(0.5)
        if not await turn_prompt_shown(page):
            raise cdp.Failure("held upright, the page does not ask to be turned")
        await game.shot("portrait")
        await page.orient(cdp.PHONE["width"], cdp.PHONE["height"])
        await asyncio.sleep(0.5)
        if await turn_prompt_shown(page):
            raise cdp.Failure("in landscape the page still asks to be turned")
        log("the turn-your-phone prompt shows upright only")

        await game.wait_for("btnAdClose", START_SECONDS)
        await game.close_advert()
        await game.wait_for("btnPlay", STEP_SECONDS)
        # The catalogue and every picture, fetched across origins by the browser.
        await page.wait_line("JSON {", STEP_SECONDS)
        deadline = time.monotonic() + STEP_SECONDS
        while True:
            promo_state = await game.locate("promo")
            if promo_state and promo_state["entries"] and promo_state["holders"] >= promo_state["entries"]:
                break
            if time.monotonic() > deadline:
                raise cdp.Failure(f"the promotion pictures did not all come: {promo_state}")
            await asyncio.sleep(0.5)
        failed = [line for line in page.lines() if promo.url in line and "failed" in line]
        if failed or not promo_state["pictureBytes"]:
            raise cdp.Failure(f"promotion downloads failed: {failed or promo_state}")
        if "catalogue asked for" not in promo.output():
            raise cdp.Failure(f"the promotion server saw no catalogue request: {promo.output()}")
        await game.wait_for("btnOthergame1", STEP_SECONDS)
        log(f"the catalogue came from the stand-in server: {promo_state['entries']} entries, "
            f"{promo_state['pictureBytes']} bytes of pictures")
        await game.shot("promo-mainmenu")

        await page.evaluate("window.shardwickSamePage = true")
        address = await page.evaluate("location.href")
        await game.tap("btnPlay")
        await game.tap("btnSelect")
        await game.tap("btnLevel1")
        await game.wait_for("btnStart", LEVEL_SECONDS)
        # The back gesture and Escape pause the level (the start message up).
        for how in ("back gesture", "Escape"):
            await back(page, how)
            await game.wait_for("btnResume", STEP_SECONDS)
            await game.tap("btnResume")
            log(f"{how} in the level paused it")
        await game.tap("btnStart")
        await asyncio.sleep(1)
        await game.shot("level-hud")

        # Two fingers: the first turns the view while the second taps fire.
        fire = (await game.wait_for("btnshoot", STEP_SECONDS))["tap"]
        before = await game.locate("view")

        async def after_fire():
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                state = await game.locate("view")
                if state and state["shots"] > before["shots"]:
                    return state
                await asyncio.sleep(0.1)
            return await game.locate("view")

        width = cdp.PHONE["width"]
        during = await page.drag_and_tap(width * 0.55, 200, width * 0.35, 215, fire, after_fire)
        await asyncio.sleep(0.5)
        after = await game.locate("view")
        log(f"two fingers: view {before['view']} -> {during['view']} (fired, the first finger "
            f"down) -> {after['view']}; shots {before['shots']} -> {after['shots']}")
        if during["shots"] != before["shots"] + 1:
            raise cdp.Failure(f"the second finger's tap did not fire once: {before} -> {during}")
        if during["view"] == before["view"] or after["view"] == during["view"]:
            raise cdp.Failure(f"the view did not turn through the second finger's tap: "
                              f"{before} -> {during} -> {after}")

        # Back to the main menu through the pause, where the back key quits the game: the page
        # stays and says the game has closed.
        await back(page, "back gesture")
        await game.tap("btnExitToMenu")
        await game.wait_for("btnPlay", LEVEL_SECONDS)
        seen = len(page.console)
        await back(page, "back gesture")
        await page.wait_line("the game ended (exit status 0)", STEP_SECONDS, after=seen)
        await asyncio.sleep(0.5)
        stayed = await page.evaluate("window.shardwickSamePage === true && location.href === "
                                     + json.dumps(address))
        shown = await page.evaluate("document.getElementById('problem').style.display === 'flex'"
                                    " && document.getElementById('problemText').textContent")
        if not stayed:
            raise cdp.Failure("the back key left the page")
        if not shown or "Reload" not in shown:
            raise cdp.Failure("the page does not say that the game has closed")
        log(f"the back key on the main menu quit the game; the page stayed: \"{shown}\"")
    finally:
        await page.close()


async def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", default=os.path.join(cdp.ROOT, "build", "web"))
    ap.add_argument("--only", choices=["play", "pilot", "phone"])
    ap.add_argument("--promo-server", default=os.path.join(
        cdp.ROOT, "build", "promo", "tools", "promo_server", "promo_server"),
        help="the stand-in promotion server's program (the phone case)")
    ap.add_argument("--shots", help="save screenshots of the played steps in this folder")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.web, "index.html")):
        log(f"no web build in {args.web} (bash scripts/web.sh)")
        return 1
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    failed = 0
    with cdp.Server(args.web) as server:
        cases = []
        if args.only in (None, "play"):
            cases.append("play")
        if args.only in (None, "phone"):
            cases.append("phone")
        if args.only in (None, "pilot"):
            cases.append("pilot")
        for case in cases:
            started = time.monotonic()
            try:
                with cdp.Browser() as browser:
                    if case == "play":
                        page = await play(browser, server, args.shots)
                        try:
                            await reload_keeps_progress(page)
                        finally:
                            await page.close()
                    elif case == "phone":
                        with PromoServer(args.promo_server) as promo:
                            await phone(browser, server, promo, args.shots)
                    else:
                        await pilot(browser, server)
                log(f"{case}: passed in {time.monotonic() - started:.0f} s")
            except cdp.Failure as e:
                failed += 1
                log(f"{case}: FAILED after {time.monotonic() - started:.0f} s: {e}")
    return 1 if failed else 0


def stop(signum, frame):
    # A time-out of the caller's ends the run through the with-blocks, browser and server too.
    raise SystemExit(f"web test: stopped by signal {signum}")


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, stop)
    sys.exit(asyncio.run(main()))
