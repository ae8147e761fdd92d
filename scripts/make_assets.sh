#!/usr/bin/env bash
# Regenerates every generated file under assets/ from the generators in tools/:
#
#   scripts/make_assets.sh            rewrite assets/ in place
#   scripts/make_assets.sh --out DIR  write into DIR instead (same layout as assets/)
#   scripts/make_assets.sh --check    generate into a temporary folder and fail, naming the files,
#                                     if the committed assets differ from what the tools make
#
# The generators are deterministic (fixed seeds, no clock), so a clean tree regenerates to
# itself byte for byte. Python 3 from the system (python3, or $PYTHON); standard library only.
set -euo pipefail
cd "$(dirname "$0")/.."

py="${PYTHON:-python3}"
out=assets
check=false
case "${1:-}" in
  "") ;;
  --out)
    [ $# -eq 2 ] || { echo "make_assets: --out needs a folder" >&2; exit 2; }
    out="$2" ;;
  --check)
    [ $# -eq 1 ] || { echo "make_assets: --check takes no folder" >&2; exit 2; }
    check=true ;;
  *) echo "make_assets: unknown argument '$1' (use --out DIR or --check)" >&2; exit 2 ;;
esac

if $check; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi

# The generators write disjoint files and read none of each other's, so they run side by side;
# every one must succeed.
pids=()
"$py" tools/make_pictures.py --out "$out/textures" >/dev/null & pids+=($!)
"$py" tools/make_scope_pictures.py --out "$out/textures" >/dev/null & pids+=($!)
"$py" tools/make_sounds.py --out "$out/sounds" >/dev/null & pids+=($!)
"$py" tools/make_scenes.py --quiet --out "$out" & pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || { echo "make_assets: a generator failed (see above)" >&2; exit 1; }

$check || exit 0

status=0
# Every generated file must be committed exactly as generated.
while IFS= read -r -d '' file; do
  rel="${file#"$out"/}"
  if [ ! -f "assets/$rel" ]; then
    echo "make_assets: assets/$rel is generated but not committed" >&2
    status=1
  elif ! cmp -s "$file" "assets/$rel"; then
    echo "make_assets: assets/$rel differs from what tools/ generate" >&2
    status=1
  fi
done < <(find "$out" -type f -print0 | sort -z)
# These folders hold generated files only; anything else in them is left over from an old run.
for dir in textures sounds scenes; do
  while IFS= read -r -d '' file; do
    rel="${file#assets/}"
    if [ ! -f "$out/$rel" ]; then
      echo "make_assets: assets/$rel is no generator's output (left over?)" >&2
      status=1
    fi
  done < <(find "assets/$dir" -type f -print0 | sort -z)
done
if [ "$status" -ne 0 ]; then
  echo "make_assets: run scripts/make_assets.sh and commit the result, or change the generator" >&2
fi
exit "$status"
