#!/usr/bin/env bash
# Reruns the README's difficulty table and fails when a level leaves its bounds: at the human pace
# (20 runs) every level is finished in at least 14 runs and levels 13 to 15 in at most 18; a
# player who only watches (10 runs) is shot in at least 5 runs of every level from 4 on.
#
#   scripts/difficulty.sh [BINARY]     (default: build/release/shardwick, built if missing)
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-build/release/shardwick}"
if [ ! -x "$bin" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j6 --target shardwick >/dev/null
fi
prefs="$(mktemp -d)"
trap 'rm -rf "$prefs"' EXIT

human="$("$bin" --prefs "$prefs/human.json" --autoplay --pace human --runs 20 2>/dev/null | grep '^level .* finished, shot in' || true)"
idle="$("$bin" --prefs "$prefs/idle.json" --autoplay --pace idle --runs 10 2>/dev/null | grep '^level .* finished, shot in' || true)"
printf 'human pace, 20 runs:\n%s\nidle, 10 runs:\n%s\n' "$human" "$idle"

python3 - "$human" "$idle" <<'PY'
import re, sys
def table(text):
    return {int(m[0]): (int(m[1]), int(m[2]))
            for m in re.findall(r"level (\d+): (\d+) of \d+ finished, shot in (\d+)", text)}
human, idle = table(sys.argv[1]), table(sys.argv[2])
bad = []
if len(human) != 15 or len(idle) != 15:
    bad.append("the pilot did not report every level")
for level, (wins, _) in sorted(human.items()):
    if wins < 14:
        bad.append("level %d: finished in %d of 20 human-paced runs, 14 needed" % (level, wins))
    if level >= 13 and wins > 18:
        bad.append("level %d: finished in %d of 20 human-paced runs, at most 18 allowed" % (level, wins))
for level, (_, shot) in sorted(idle.items()):
    if level >= 4 and shot < 5:
        bad.append("level %d: an idle player was shot in %d of 10 runs, 5 needed" % (level, shot))
for b in bad:
    print("difficulty: " + b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
