#!/usr/bin/env bash
# Kill test: the pilot plays the game headless and the process is SIGKILLed, RUNS times (default
# 200): a quarter at a random moment, a quarter as it enters an fsync, a quarter at a link and a
# quarter at a rename (strace injects the signal at the Nth such call of the run, N random, so
# every step of every save is hit: the temporary file's and the folder's flush, the last good
# copy's link, its rename and the main file's). After each kill the next start must load the
# preferences with no loss:
#   - the game starts, loads them and ends with status 0, and its log has no line of the
#     preference store or the progress (no damaged file, nothing recovered or moved aside, no
#     failed save, no stored level out of range);
#   - prefs.json is whole JSON, every key seen at the previous check is still there, the highest
#     level never goes down, and it is never behind the last level the pilot reported finished;
#   - no temporary file of a killed save is left beside it.
# When the highest level reaches 15 the store starts afresh, so saves keep changing values.
#
#   bash scripts/kill_test.sh [RUNS]     KILL_TEST_SEED=N to repeat a run's choices
#
# Bounded in time: it stops with a failure after KILL_TEST_SECONDS (default 900) of wall time.
# The files of a failing run are kept and named.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
limit=${KILL_TEST_SECONDS:-900}
for number in "$runs" "$limit"; do
  [[ $number =~ ^[1-9][0-9]{0,5}$ ]] || { echo "$(basename "$0"): '$number' is not a count (1 to 999999)" >&2; exit 2; }
done
RANDOM=${KILL_TEST_SEED:-$$}
bash scripts/deps.sh strace
build=build/reliability
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${RELIABILITY_JOBS:-6}" --target shardwick >/dev/null
bin=$PWD/$build/shardwick
work=$(mktemp -d "${TMPDIR:-/tmp}/shardwick-kill.XXXXXX")
prefs=$work/prefs.json
export SDL_AUDIODRIVER=dummy

# The store's state after a check, one "key=value" a line; the first check has none before it.
: >"$work/known"
check() { # $1: the last level the pilot reported finished (0: none)
  python3 - "$prefs" "$work/known" "$1" "$work/check.log" <<'PY'
import json, os, sys
path, known_path, finished, log = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
problems = []
for line in open(log, errors="replace"):
    # The store's and the progress's own reports: a damaged, recovered or refused file, a save
    # that failed, a stored level out of range; and the program's fatal lines.
    if line.startswith(("[prefs]", "[progress]", "shardwick:")):
        problems.append("log: " + line.strip())
try:
    data = json.load(open(path))
    values = {f"{kind}:{k}": v for kind in ("int", "text") for k, v in data.get(kind, {}).items()}
except Exception as e:
    print(f"prefs.json is not whole: {e}")
    sys.exit(1)
known = dict(l.rstrip("\n").split("=", 1) for l in open(known_path) if "=" in l)
for key in known:
    if key not in values:
        problems.append(f"lost {key} (was {known[key]})")
top = values.get("int:com.game.shardwick.max_level", 0)
if "int:com.game.shardwick.max_level" in known and top < int(known["int:com.game.shardwick.max_level"]):
    problems.append(f"highest level went down from {known['int:com.game.shardwick.max_level']} to {top}")
if finished and top < min(finished + 1, 15):
    problems.append(f"highest level {top} is behind level {finished}, reported finished")
left = [n for n in os.listdir(os.path.dirname(path)) if ".tmp" in n]
if left:
    problems.append("temporary files left: " + ", ".join(left))
if problems:
    print("; ".join(problems))
    sys.exit(1)
with open(known_path, "w") as f:
    for k, v in sorted(values.items()):
        f.write(f"{k}={v}\n")
print(top)
PY
}

fail() {
  echo "kill test: FAILED at kill $kills ($1): $2" >&2
  echo "kill test: the run's files are in $work" >&2
  exit 1
}

modes=(moment fsync link rename)
declare -A done_by=([moment]=0 [fsync]=0 [link]=0 [rename]=0)
kills=0 attempts=0 fresh=0 reported=0
start=$SECONDS
while [ "$kills" -lt "$runs" ]; do
  [ $((SECONDS - start)) -lt "$limit" ] || { echo "kill test: FAILED: out of time after $kills kills" >&2; exit 1; }
  mode=${modes[$((kills % 4))]}
  attempts=$((attempts + 1))
  play=("$bin" --autoplay --prefs "$prefs")
  case $mode in
    moment)
      "${play[@]}" >"$work/play.out" 2>"$work/play.err" &
      pid=$!
      sleep "0.$(printf '%03d' $((RANDOM % 700)))"
      kill -KILL "$pid" 2>/dev/null || true ;;
    *)
      # A save's calls, numbered over the whole run: a fresh store saves about 34 times, a full
      # one 15 (two fsyncs, two renames and one link each).
      case $mode in fsync) calls=fsync; most=30 ;; link) calls=link; most=15 ;; rename) calls=rename; most=30 ;; esac
      n=$((RANDOM % most + 1))
      timeout 120 strace -f -qq -o /dev/null -e trace="$calls" -e inject="$calls:signal=KILL:when=$n" \
        "${play[@]}" >"$work/play.out" 2>"$work/play.err" &
      pid=$! ;;
  esac
  # (wait's own "Killed" notice is not wanted: every kill here is on purpose.)
  set +e; wait "$pid" 2>/dev/null; status=$?; set -e
  # A run that ended before its kill is not counted; it is played again.
  [ "$status" -eq 137 ] || continue
  kills=$((kills + 1))
  done_by[$mode]=$((done_by[$mode] + 1))
  last=$(sed -n 's/^level \([0-9]*\): finished.*/\1/p' "$work/play.out" | tail -n 1)
  [ -z "$last" ] || reported=$((reported + 1))
  set +e
  timeout 60 "$bin" --headless --frames 3 --prefs "$prefs" --log "$work/check.log" >/dev/null 2>"$work/check.err"
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "$mode" "the next start ended with status $status: $(tail -n 1 "$work/check.err")"
  if ! top=$(check "${last:-0}"); then fail "$mode" "$top"; fi
  if [ "$top" -ge 15 ]; then
    rm -f "$prefs" "$prefs.bak" "$work/known"
    : >"$work/known"
    fresh=$((fresh + 1))
  fi
done
echo "kill test: $kills kills (${done_by[moment]} at random moments, ${done_by[fsync]} at an fsync," \
  "${done_by[link]} at a link, ${done_by[rename]} at a rename; runs that ended before their kill and" \
  "were played again: $((attempts - kills))) in $((SECONDS - start)) s: every next start loaded the preferences" \
  "with no loss, never behind the last finished level ($reported kills came after a reported finish;" \
  "$fresh times the store reached level 15 and started afresh)"
rm -rf "$work"
