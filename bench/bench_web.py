#!/usr/bin/env python3
"""The web build beside the native one (bench/run reads the "ratio" lines):

  - a level-13 frame (the start message up) in headless Chromium's software WebGL (SwiftShader)
    against the native offscreen frame (Mesa's llvmpipe, LP_NUM_THREADS=2) of the same size,
    sample count and scene; target 2x. Both sides time their frames themselves, with the same
    code (--frame-times: each frame from its start to the end of its drawing, a pixel read
    back, once the level has been up for 3 s; the browser's compositing of the canvas after
    the frame is in neither), and print one "frame times:" line; a ratio is taken between the
    medians of the runs' medians
  - a first visit's transfer (the page, program, assets, manifest, worker and icons, gzip as
    tools/web_serve.py sends them) against 6 MB
  - page open (a fresh browser profile, nothing cached) to the game's first frame, which shows
    the main menu, against the native program's start to its first frame shown
    (--exit-after-first-frame) at the same size; target 3x

The web and native runs take turns, ROUNDS of each, so that both meet the same load on the
machine; the spread printed is the fastest and slowest run of each side. Builds the web game
first (bash scripts/web.sh; cached libraries make that quick) and uses the Release program of
the benchmark build (build/bench/shardwick). Arguments for the Google Benchmark programs are
accepted and ignored."""

import asyncio
import fcntl
import os
import re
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
ROUNDS = int(os.environ.get("BENCH_WEB_ROUNDS", "3"))
FRAMES = 60  # timed frames a run
SAMPLES = 4  # the game's default, on both sides
LEVEL = ["--level", "13", "--seed", "1", "--samples", str(SAMPLES)]
FRAME_LINE = re.compile(r"frame times: (\d+) frames of (\d+)x(\d+), (\d+) samples: median "
                        r"([0-9.]+) ms, fastest ([0-9.]+) ms, slowest ([0-9.]+) ms")


def ratio(label, web, native, target):
    """The ratio of the medians of both sides' runs, with each side's fastest and slowest."""
    a, b = statistics.median(web), statistics.median(native)
    verdict = "ok" if a / b <= target else "OVER"
    print(f"ratio {label}: {a / b:.3f} (target <= {target:.2f}) {verdict} raw {a:.4g} vs {b:.4g}"
          f"  [runs {min(web):.4g}..{max(web):.4g} vs {min(native):.4g}..{max(native):.4g}]",
          flush=True)


def say(text):
    print(f"bench_web: {text}", file=sys.stderr, flush=True)


def not_measured(why, labels=LABELS):
    say(why)
    for label in labels:
        print(f"ratio {label}: not measured", flush=True)


def native_env():
    return dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS="2",
                SDL_AUDIODRIVER="dummy")


def native_run(args):
    """The native program with a fresh preference file: its standard output and wall time."""
    with tempfile.TemporaryDirectory() as folder:
        started = time.monotonic()
        done = subprocess.run([NATIVE, "--prefs", os.path.join(folder, "prefs.json")] + args,
                              env=native_env(), check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, timeout=900)
        return done.stdout, time.monotonic() - started


def frame_line(text, where):
    m = FRAME_LINE.search(text)
    if not m:
        raise RuntimeError(f"{where} printed no frame-time line")
    count, width, height, samples = (int(m.group(i)) for i in range(1, 5))
    median, fastest, slowest = (float(m.group(i)) for i in range(5, 8))
    return {"size": (width, height), "samples": samples, "median": median,
            "fastest": fastest, "slowest": slowest, "count": count}


async def web_run(server):
    """One first visit of ?level=13&frame-times=N in a fresh browser: the first frame's time
    after the page was opened (s) and the frame-time line."""
    import cdp
    with cdp.Browser() as browser:
        page = await cdp.Page.open(browser)
        try:
            query = "&".join(f"{LEVEL[i][2:]}={LEVEL[i + 1]}" for i in range(0, len(LEVEL), 2))
            await page.navigate(f"{server.url}?{query}&frame-times={FRAMES}")
            await page.wait_true("window.shardwickFirstFrameMs > 0", 300, "the game's first frame")
            first = await page.evaluate("window.shardwickFirstFrameMs") / 1000
            index = await page.wait_line("frame times:", 900)
            return first, frame_line(page.lines()[index], "the page")
        finally:
            await page.close()


async def measure():
    import cdp
    web_frames, native_frames, web_starts, native_starts = [], [], [], []
    with cdp.Server(WEB) as server:
        for round_ in range(ROUNDS):
            first, frames = await web_run(server)
            web_starts.append(first)
            web_frames.append(frames["median"])
            width, height = frames["size"]
            say(f"round {round_ + 1}: page: first frame after {first:.2f} s; {frames}")
            size = ["--window", f"{width}x{height}"]
            out, _ = native_run(LEVEL + size + ["--frame-times", str(FRAMES)])
            native = frame_line(out, "the native program")
            if native["size"] != frames["size"] or native["samples"] != frames["samples"]:
                raise RuntimeError(f"the native frame is not the page's: {native} vs {frames}")
            native_frames.append(native["median"])
            _, seconds = native_run(LEVEL + size + ["--exit-after-first-frame"])
            native_starts.append(seconds)
            say(f"round {round_ + 1}: native: first frame after {seconds:.2f} s; {native}")
    return web_frames, native_frames, web_starts, native_starts


def transfer_bytes():
    total = 0
    for name in sorted(os.listdir(WEB)):
        path = os.path.join(WEB, name)
        if name.endswith(".gz") or name.endswith(".png"):
            total += os.path.getsize(path)
        elif not os.path.exists(path + ".gz"):
            total += os.path.getsize(path)
    return total


def main():
    if not os.path.isfile(NATIVE):
        not_measured(f"no native program at {NATIVE} (bench/run builds it)")
        return
    # Runs at the same time (bench/run with BENCH_OUT) share the web build: one builds and
    # measures while the others wait, so that none reads the page while another rewrites it.
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    with open(os.path.join(ROOT, "build", "web-bench.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        build_and_measure()


def build_and_measure():
    built = subprocess.run(["bash", os.path.join(ROOT, "scripts", "web.sh")], cwd=ROOT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if built.returncode != 0:
        not_measured("the web build failed:\n" + built.stderr[-2000:])
        return
    transfer = transfer_bytes() / 1e6
    print(f"ratio {LABELS[1]}: {transfer / 6.0:.3f} (target <= 1.00) "
          f"{'ok' if transfer <= 6.0 else 'OVER'} raw {transfer:.4g} vs 6", flush=True)
    try:
        web_frames, native_frames, web_starts, native_starts = asyncio.run(measure())
    except Exception as e:  # one side could not be measured: say which and why
        not_measured(f"the runs failed: {e}", [LABELS[0], LABELS[2]])
        return
    ratio(LABELS[0], web_frames, native_frames, 2.0)
    ratio(LABELS[2], web_starts, native_starts, 3.0)


if __name__ == "__main__":
    main()
