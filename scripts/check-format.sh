#!/usr/bin/env bash
# Checks that every C++ source of the project is laid out as .clang-format
# says (clang-format 14, the one Debian 12 has). Lists the files that differ
# and fails; `scripts/check-format.sh --fix` rewrites them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "check-format: $formatter is not installed (scripts/setup.sh)" >&2; exit 2; }

# Every tracked C++ file outside the build folders.
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "check-format: no sources found" >&2; exit 2; }

if [ "${1:-}" = --fix ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi

# One formatter a file, run side by side; each names its file when it differs.
mapfile -t differing < <(printf '%s\0' "${files[@]}" |
    xargs -0 -P"$(nproc)" -I{} sh -c '"$0" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' "$formatter" {} | sort)
if [ ${#differing[@]} -gt 0 ]; then
    echo "check-format: ${#differing[@]} file(s) differ from .clang-format (scripts/check-format.sh --fix lays them out):" >&2
    printf '  %s\n' "${differing[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format lays them out"
