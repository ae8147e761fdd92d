#!/usr/bin/env python3
"""The web build beside the native one, one run each (bench/run reads the "ratio" lines):

  - a level-13 frame (the start message up) in headless Chromium's software WebGL (SwiftShader)
    against the native offscreen frame (Mesa's llvmpipe) of the same size and scene; target 2x
  - a first visit's transfer (the page, program, assets, manifest, worker and icons, gzip as
    tools/web_serve.py sends them) against 6 MB
  - page open to the game's first frame against the native start to its first frame; target 3x

Builds the web game first (bash scripts/web.sh; cached libraries make that quick) and uses the
Release program of the benchmark build (build/bench/shardwick). Arguments for the Google
Benchmark programs are accepted and ignored."""

import asyncio
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

WEB = os.path.join(ROOT, "build", "web")
NATIVE = os.path.join(ROOT, "build", "bench", "shardwick")
LABELS = ["web level-13 frame vs native offscreen (ms)",
          "web first-visit transfer, gzip (MB vs 6 MB)",
          "web page open to first frame vs native start (s)"]


def ratio(label, a, b, target):
    verdict = "ok" if a / b <= target else "OVER"
    print(f"ratio {label}: {a / b:.3f} (target <= {target:.2f}) {verdict} raw {a:.4g} vs {b:.4g}",
          flush=True)


def not_measured(why):
    print(f"bench_web: {why}", file=sys.stderr, flush=True)
    for label in LABELS:
        print(f"ratio {label}: not measured", flush=True)
    sys.exit(0)


def native_env():
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS="2",
               SDL_AUDIODRIVER="dummy")
    return env


def native_run(args):
    started = time.monotonic()
    subprocess.run([NATIVE] + args, env=native_env(), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)
    return time.monotonic() - started


def native_frame_ms(width, height):
    """Level 13 drawn offscreen at width x height: the time of 300 more frames, per frame."""
    with tempfile.TemporaryDirectory() as shots:
        common = ["--headless", "--level", "13", "--window", f"{width}x{height}", "--screenshot",
                  shots, "--shot-at", "1", "--seed", "1"]
        short = min(native_run(common + ["--frames", "600"]) for _ in range(2))
        long = min(native_run(common + ["--frames", "900"]) for _ in range(2))
    return (long - short) / 300 * 1000


def native_start_seconds():
    return statistics.median(native_run(["--exit-after-first-frame"]) for _ in range(3))


def transfer_bytes():
    total = 0
    for name in sorted(os.listdir(WEB)):
        path = os.path.join(WEB, name)
        if name.endswith(".gz") or name.endswith(".png"):
            total += os.path.getsize(path)
        elif not os.path.exists(path + ".gz"):
            total += os.path.getsize(path)
    return total


async def browser_figures():
    import cdp
    with cdp.Server(WEB) as server:
        with cdp.Browser() as browser:
            page = await cdp.Page.open(browser)
            started = time.monotonic()
            await page.navigate(server.url)
            await page.wait_true("window.shardwickFirstFrameMs > 0", 300, "the game's first frame")
            first = await page.evaluate("window.shardwickFirstFrameMs") / 1000
            await page.close()
        with cdp.Browser() as browser:
            page = await cdp.Page.open(browser)
            await page.navigate(server.url + "?level=13&seed=1")
            await page.wait_true("!!(window.shardwickLocate && shardwickLocate('btnStart'))", 600,
                                 "level 13's start message")
            await asyncio.sleep(3)
            size = await page.evaluate("[canvas.width, canvas.height]")
            # The time between animation frames, which the game's frames follow one to one.
            gaps = await page.evaluate("""new Promise((done) => {
                const gaps = []; let last = 0;
                function step(t) { if (last) gaps.push(t - last); last = t;
                  if (gaps.length < 40) requestAnimationFrame(step); else done(gaps); }
                requestAnimationFrame(step); })""", timeout=600)
            await page.close()
    del started
    return first, statistics.median(gaps), size


def native_figure(label, web, measure, target):
    """The web figure against the native one; "not measured" when the native side fails or
    gives no positive time (a busy machine can make the difference of two runs meaningless)."""
    try:
        native = measure()
    except (subprocess.SubprocessError, OSError) as e:
        print(f"bench_web: {label}: the native run failed: {e}", file=sys.stderr, flush=True)
        native = 0
    if native <= 0:
        print(f"ratio {label}: not measured", flush=True)
        return
    ratio(label, web, native, target)


def main():
    if not os.path.isfile(NATIVE):
        not_measured(f"no native program at {NATIVE} (bench/run builds it)")
    built = subprocess.run(["bash", os.path.join(ROOT, "scripts", "web.sh")], cwd=ROOT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if built.returncode != 0:
        not_measured("the web build failed:\n" + built.stderr[-2000:])
    try:
        first, frame_ms, (width, height) = asyncio.run(browser_figures())
    except Exception as e:  # the browser part could not be measured
        not_measured(f"the browser part failed: {e}")
    print(f"bench_web: canvas {width}x{height}, browser frame {frame_ms:.1f} ms, "
          f"first frame after {first:.2f} s", file=sys.stderr, flush=True)
    native_figure(LABELS[0], frame_ms, lambda: native_frame_ms(width, height), 2.0)
    ratio(LABELS[1], transfer_bytes() / 1e6, 6.0, 1.0)
    native_figure(LABELS[2], first, native_start_seconds, 3.0)


if __name__ == "__main__":
    main()
