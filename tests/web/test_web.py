#!/usr/bin/env python3
"""The web build in a real browser: headless Chromium shaped as a phone (915 x 412 CSS pixels at
a pixel ratio of 2.625, touch on) plays it by touch events alone, over the DevTools protocol.

    play     close the opening advert by its close button, PLAY, the weapon, level 1, START,
             then drag to aim at each bottle and tap fire until the level ends; the console
             shows a bottle broken and the result, and the frame is not blank
    reload   after a reload the progress of that level is still stored (IndexedDB)
    pilot    ?autoplay&levels=1-15 plays every level in the page and prints
             "pilot: 15 of 15 levels finished"

Where to touch comes from the page (shardwickLocate: a button's centre, the drag that aims at
a tag); the touches themselves are Input.dispatchTouchEvent, as a finger's. Each step waits
with a deadline and a message saying what it waited for. Exit status 0 when every case passed.

    /usr/bin/python3 tests/web/test_web.py [--web build/web] [--only play|pilot] [--shots DIR]
"""

import argparse
import asyncio
import json
import os
import signal
import struct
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


async def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", default=os.path.join(cdp.ROOT, "build", "web"))
    ap.add_argument("--only", choices=["play", "pilot"])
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
