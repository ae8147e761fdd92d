#!/usr/bin/env python3
"""Resident memory over a rendered run, the short form of scripts/render_soak.sh (bench/run reads
the "ratio" line):

  the pilot plays level 13 four times over, rendered offscreen at 480 x 270 with a screenshot
  every 2 s of running time, as screenshot runs are made; the resident memory (VmRSS) is read
  every 0.2 s. The figure is the highest reading over the four plays against the reading as the
  pilot first turns to the level (its first log line about it), before its objects are made;
  target 1.5. Building and drawing the level adds a tenth to a sixth; a renderer whose frames
  pile up in the driver (offscreen frames not flushed) took four times the memory within the
  first play and kept it.

Uses the Release program of the benchmark build (build/bench/shardwick; SHARDWICK_BIN names
another). The run is stopped after 300 s of wall time whatever it reached. Arguments for the
Google Benchmark programs are accepted and ignored."""

import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
NATIVE = os.environ.get("SHARDWICK_BIN") or os.path.join(ROOT, "build", "bench", "shardwick")
LABEL = "rendered level 13, memory over 4 plays / as the pilot turns to it"
PLAYS = 4
WALL_SECONDS = 300
TARGET = 1.5


def not_measured(why):
    print(f"bench_render_soak: {why}", file=sys.stderr, flush=True)
    print(f"ratio {LABEL}: not measured", flush=True)
    sys.exit(0)


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def level_started(log):
    try:
        with open(log, errors="replace") as f:
            return "[pilot] level 13" in f.read()
    except OSError:
        return False


def main():
    if not os.path.isfile(NATIVE):
        not_measured(f"no program at {NATIVE} (bench/run builds it)")
    with tempfile.TemporaryDirectory(prefix="shardwick-render-soak.") as work:
        offline = os.path.join(work, "offline.json")
        with open(offline, "w") as f:
            f.write('{"ads": {"offline": true}}\n')
        log = os.path.join(work, "log.txt")
        shots = ",".join(str(s) for s in range(2, 3001, 2))
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"),
                   XDG_CACHE_HOME=os.path.join(work, "cache"))
        args = [NATIVE, "--autoplay", "--levels", "13", "--rounds", "1000",
                "--prefs", os.path.join(work, "prefs.json"), "--config", offline,
                "--screenshot", os.path.join(work, "shots"), "--shot-at", shots,
                "--seconds", "3000", "--window", "480x270", "--log", log]
        game = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)
        plays = []  # the wall time at which each play ended

        def read_results():
            for line in game.stdout:
                if line.startswith("level "):
                    plays.append(time.monotonic())

        reader = threading.Thread(target=read_results, daemon=True)
        reader.start()
        started = time.monotonic()
        base = peak = None
        status = None  # the program's exit status, if it ended by itself
        try:
            while len(plays) < PLAYS:
                status = game.poll()
                if status is not None:
                    break
                if time.monotonic() - started > WALL_SECONDS:
                    break
                rss = resident_kib(game.pid)
                if rss is not None and base is None and level_started(log):
                    base = rss
                if rss is not None and base is not None:
                    peak = max(peak or rss, rss)
                time.sleep(0.2)
        finally:
            game.terminate()
            try:
                game.wait(timeout=30)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        seconds = time.monotonic() - started
        taken = len(os.listdir(os.path.join(work, "shots"))) if os.path.isdir(
            os.path.join(work, "shots")) else 0
    if base is None or len(plays) < PLAYS:
        ended = f", the program ended with status {status}" if status is not None else ""
        not_measured(f"{len(plays)} of {PLAYS} plays of level 13 in {seconds:.0f} s{ended}")
    verdict = "ok" if peak / base <= TARGET else "OVER"
    print(f"ratio {LABEL}: {peak / base:.3f} (target <= {TARGET:.2f}) {verdict} "
          f"raw {peak}KiB vs {base}KiB  [{PLAYS} plays, {taken} screenshots in {seconds:.0f} s]",
          flush=True)


if __name__ == "__main__":
    main()
