#!/usr/bin/env bash
# Formats every C++ file the project tracks with the committed .clang-format (Debian's
# clang-format), or with --check only reports the files that are not formatted and fails.
# Either way a relative include ("../x.h", "./x.h") fails: headers are named from their
# library's root, so one cannot reach round a module's public headers to its insides.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if relative=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\.?/' "${files[@]}"); then
  printf 'format: a relative include; name the header from its root ("engine/<module>/X.h"):\n%s\n' \
    "$relative" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'format: not formatted with .clang-format (run bash scripts/format.sh): %s\n' "${bad[@]}" >&2
    exit 1
  fi
  exit 0
fi
clang-format -i "${files[@]}"
