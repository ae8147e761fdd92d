#!/usr/bin/env bash
# Reruns the README's difficulty table and fails when a level leaves its bounds. The human-paced
# pilot plays 200 runs (seeds 1 to 200, ten sets of 20 run side by side) and the idle player 100
# (seeds 1 to 100): every level must be finished in at least 70% of the human-paced runs and
# levels 13 to 15 in at most 90%, and from level 4 on an idle player must be shot in at least
# half of his runs. Each set of 20 is shown beside the totals: a set that small swings by a few
# runs either way, so the bounds are judged on the totals.
#
#   scripts/difficulty.sh [BINARY]     (default: build/release/shardwick, built if missing)
#   DIFFICULTY_SETS=N                  sets of 20 human-paced runs (default 10; idle: N of 10)
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-build/release/shardwick}"
if [ -n "${1:-}" ] && ! { [ -f "$bin" ] && [ -x "$bin" ]; }; then
  echo "difficulty: $bin is not a program" >&2
  exit 2
fi
if [ ! -x "$bin" ]; then
  jobs="$(nproc)"
  [ "$jobs" -gt 8 ] && jobs=8
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j "$jobs" --target shardwick >/dev/null
fi
sets="${DIFFICULTY_SETS:-10}"
if ! [[ "$sets" =~ ^[1-9][0-9]?$ ]]; then
  echo "difficulty: DIFFICULTY_SETS must be 1 to 99, not '$sets'" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One set: PACE RUNS FIRST-SEED -> $work/PACE-FIRST.txt (the pilot's per-level lines).
play_set() {
  local pace="$1" runs="$2" first="$3"
  "$bin" --prefs "$work/$pace-$first.json" --autoplay --pace "$pace" --runs "$runs" \
    --seed "$first" 2>/dev/null | grep '^level .* finished, shot in' >"$work/$pace-$first.txt" || true
}
export -f play_set
export bin work
parallel="$(nproc)"
[ "$parallel" -gt 8 ] && parallel=8
{
  for ((i = 0; i < sets; i++)); do echo "human 20 $((1 + 20 * i))"; done
  for ((i = 0; i < sets; i++)); do echo "idle 10 $((1 + 10 * i))"; done
} | xargs -P "$parallel" -L 1 bash -c 'play_set "$@"' _

python3 - "$work" "$sets" <<'PY'
import glob, os, re, sys

work, sets = sys.argv[1], int(sys.argv[2])
LINE = re.compile(r"level (\d+): (\d+) of (\d+) finished, shot in (\d+)")


def read(pace):
    """level -> list of (finished, shot, runs), one per set, in seed order."""
    table = {}
    files = sorted(glob.glob(os.path.join(work, pace + "-*.txt")),
                   key=lambda f: int(re.search(r"-(\d+)\.txt$", f)[1]))
    for f in files:
        for m in LINE.findall(open(f).read()):
            table.setdefault(int(m[0]), []).append((int(m[1]), int(m[3]), int(m[2])))
    return table


human = read("human")
idle = read("idle")
bad = []
if sorted(human) != list(range(1, 16)) or sorted(idle) != list(range(1, 16)) or \
        any(len(v) != sets for v in list(human.values()) + list(idle.values())):
    bad.append("the pilot did not report every level of every set")

print("| level | finished (human pace) | of each 20 | shot | idle player shot |")
print("|---|---|---|---|---|")
for level in sorted(human):
    runs = sum(r for _, _, r in human[level])
    won = sum(w for w, _, _ in human[level])
    shot = sum(s for _, s, _ in human[level])
    per = [w for w, _, _ in human[level]]
    iruns = sum(r for _, _, r in idle.get(level, []))
    ishot = sum(s for _, s, _ in idle.get(level, []))
    share = won / runs if runs else 0.0
    ishare = ishot / iruns if iruns else 0.0
    idle_cell = "%d of %d" % (ishot, iruns) if level >= 4 else "— (no gunman)"
    print("| %d | %d of %d (%.1f%%) | %d–%d | %d | %s |" % (
        level, won, runs, 100 * share, min(per), max(per), shot, idle_cell))
    if share < 0.70:
        bad.append("level %d: finished in %.1f%% of human-paced runs, 70%% needed" % (level, 100 * share))
    if level >= 13 and share > 0.90:
        bad.append("level %d: finished in %.1f%% of human-paced runs, at most 90%% allowed" % (
            level, 100 * share))
    if level >= 4 and ishare < 0.5:
        bad.append("level %d: an idle player was shot in %.1f%% of runs, half needed" % (
            level, 100 * ishare))
for b in bad:
    print("difficulty: " + b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
