#!/usr/bin/env bash
# Reruns the README's difficulty table and fails when a level leaves its bounds. The pilot plays
# every level with the pistol and with the rifle a player has by then (the 2x rifle on levels 3
# to 5, the 4x on 6 to 10, the 8x on 11 to 15), at the typical pace (an ordinary player on a
# phone), the expert pace and the idle one (never fires). Each run starts from a fresh game state
# at level 1 (pistol) or 3 (rifles), so levels 1 to 3 set the gunmen's difficulty as in play.
#
# The bounds, judged on the totals: at the typical pace levels 1 to 5 are finished in at least
# 90% of the runs, 6 to 12 in at least 70% and 13 to 15 in at least 50%, with each weapon, and
# each band of levels is finished less often than the one before; at the expert pace every level
# in at least 90%; the idle player finishes none, and from level 4 on is shot in at least half
# of his runs.
#
#   scripts/difficulty.sh [BINARY]     (default: build/release/shardwick, built if missing)
#   DIFFICULTY_RUNS=N                  typical and expert runs per weapon (default 50; seeds 1-N)
#   DIFFICULTY_IDLE_RUNS=N             idle runs per weapon (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-build/release/shardwick}"
if [ -n "${1:-}" ] && ! { [ -f "$bin" ] && [ -x "$bin" ]; }; then
  echo "difficulty: $bin is not a program" >&2
  exit 2
fi
runs="${DIFFICULTY_RUNS:-50}"
idle_runs="${DIFFICULTY_IDLE_RUNS:-20}"
for n in "$runs" "$idle_runs"; do
  if ! [[ "$n" =~ ^[1-9][0-9]{0,3}$ ]]; then
    echo "difficulty: DIFFICULTY_RUNS and DIFFICULTY_IDLE_RUNS must be 1 to 9999, not '$n'" >&2
    exit 2
  fi
done
if [ ! -x "$bin" ]; then
  jobs="$(nproc)"
  [ "$jobs" -gt 8 ] && jobs=8
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j "$jobs" --target shardwick >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One set: PACE WEAPON LEVELS FIRST-SEED RUNS -> $work/PACE-WEAPON-FIRST.txt (the summary lines).
play_set() {
  local pace="$1" weapon="$2" levels="$3" first="$4" count="$5"
  "$bin" --prefs "$work/$pace-$weapon-$first.json" --autoplay --pace "$pace" --weapon "$weapon" \
    --levels "$levels" --runs "$count" --seed "$first" 2>/dev/null |
    grep '^level .* finished, shot in' >"$work/$pace-$weapon-$first.txt" || true
}
export -f play_set
export bin work
parallel="$(nproc)"
[ "$parallel" -gt 8 ] && parallel=8
# Sets of at most 10 runs, so that the runs spread over the cores.
sets() {
  local pace="$1" total="$2" weapon levels first
  for spec in "0 1-15" "1 3-5" "2 3-10" "3 3-15"; do
    read -r weapon levels <<<"$spec"
    for ((first = 1; first <= total; first += 10)); do
      echo "$pace $weapon $levels $first $((total - first + 1 < 10 ? total - first + 1 : 10))"
    done
  done
}
{
  sets typical "$runs"
  sets expert "$runs"
  sets idle "$idle_runs"
} | xargs -P "$parallel" -L 1 bash -c 'play_set "$@"' _

python3 - "$work" "$runs" "$idle_runs" <<'PY'
import glob, os, re, sys

work, runs, idle_runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
LINE = re.compile(r"^level (\d+): (\d+) of (\d+) finished, shot in (\d+)", re.M)
RIFLE = {level: 1 if level <= 5 else 2 if level <= 10 else 3 for level in range(3, 16)}
BANDS = ((range(1, 6), 0.90), (range(6, 13), 0.70), (range(13, 16), 0.50))

# (pace, weapon, level) -> [finished, runs, shot]
table = {}
for f in glob.glob(os.path.join(work, "*.txt")):
    pace, weapon, _ = os.path.basename(f)[:-4].split("-")
    for m in LINE.findall(open(f).read()):
        level = int(m[0])
        if int(weapon) not in (0, RIFLE.get(level)):
            continue  # a rifle's run passes through levels it is not counted for
        cell = table.setdefault((pace, int(weapon), level), [0, 0, 0])
        cell[0] += int(m[1])
        cell[1] += int(m[2])
        cell[2] += int(m[3])

bad = []
def cell(pace, weapon, level, wanted):
    got = table.get((pace, weapon, level))
    if not got or got[1] != wanted:
        bad.append("level %d: the %s pilot with weapon %d reported %d of %d runs" % (
            level, pace, weapon, got[1] if got else 0, wanted))
        return None
    return got

print("| level | typical, pistol | typical, rifle | expert, pistol | expert, rifle "
      "| idle, pistol | idle, rifle |")
print("|---|---|---|---|---|---|---|")
band_shares = [[] for _ in BANDS]
for level in range(1, 16):
    row = []
    for pace, wanted in (("typical", runs), ("expert", runs), ("idle", idle_runs)):
        for weapon in (0, RIFLE.get(level)):
            if weapon is None:
                row.append("—")
                continue
            got = cell(pace, weapon, level, wanted)
            if got is None:
                row.append("?")
                continue
            won, n, shot = got
            share = won / n
            if pace == "idle":
                row.append("%d of %d won, shot in %d" % (won, n, shot) if level >= 4 else "%d of %d won" % (won, n))
                if won:
                    bad.append("level %d: the idle player finished %d runs with weapon %d" % (level, won, weapon))
                if level >= 4 and shot < 0.5 * n:
                    bad.append("level %d: the idle player was shot in %d of %d runs with weapon %d, half needed" % (
                        level, shot, n, weapon))
                continue
            row.append("%d of %d (%.0f%%)" % (won, n, 100 * share))
            if pace == "expert" and share < 0.90:
                bad.append("level %d: expert pace finished %.0f%% with weapon %d, 90%% needed" % (
                    level, 100 * share, weapon))
            if pace == "typical":
                for i, (levels, least) in enumerate(BANDS):
                    if level in levels:
                        band_shares[i].append(share)
                        if share < least:
                            bad.append("level %d: typical pace finished %.0f%% with weapon %d, %.0f%% needed" % (
                                level, 100 * share, weapon, 100 * least))
    print("| %d | %s |" % (level, " | ".join(row)))
means = [sum(s) / len(s) if s else 0.0 for s in band_shares]
print()
print("typical pace, finished on average: levels 1-5 %.0f%%, 6-12 %.0f%%, 13-15 %.0f%%" % tuple(100 * m for m in means))
for i in range(1, len(means)):
    if not means[i] < means[i - 1]:
        bad.append("levels %d-%d are not harder than levels %d-%d at the typical pace" % (
            BANDS[i][0][0], BANDS[i][0][-1], BANDS[i - 1][0][0], BANDS[i - 1][0][-1]))
for b in bad:
    print("difficulty: " + b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
