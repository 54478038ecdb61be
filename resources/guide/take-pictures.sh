#!/usr/bin/env bash
# Takes the user guide's pictures: the program itself, on the offscreen
# platform, against its demo curtain, played by its own --script.
#
#   take-pictures.sh <kestra> <out-dir> [zh|en]
#
# The window is shown in the language given (Chinese when none is), not in
# the build machine's.
# The program runs from a scratch copy, so that its Setting folder (and the
# log of this run) stays out of the build's own.
set -euo pipefail
program="$1"
out="$2"
language="${3:-zh}"
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$program" "$scratch/kestra"

shots=(
    "shot:$out/start.png"
    "click:1049" "wait:2500"
    "click:1/1007" "wait:3000" "shot:$out/measurement.png"
    # A recording of the sampling, replayed below.
    "record:$scratch/demo.krec" "wait:6000" "shot:$out/recording.png" "record:stop"
    "click:1/1007" "wait:800"
)
# The configuration pages, as the connect read them.
names=(system analog discrete comm version diagnostics)
for tab in 1 2 3 4 5 6; do
    shots+=("tab:$tab" "wait:700" "shot:$out/page-${names[$((tab - 1))]}.png")
done
shots+=("quit")

script="wait:1500"
for step in "${shots[@]}"; do
    script+=";$step"
done
# A picture step that never comes would leave an old picture in place.
rm -f "$out"/*.png
QT_QPA_PLATFORM=offscreen timeout 120 "$scratch/kestra" --demo --lang "$language" --script "$script" > /dev/null 2>&1
# The recording played back, with the windows that follow it.
replay="wait:3500;menu:32780;menu:32781;wait:3000;shot:$out/replay.png"
replay+=";shotwin:monitor:$out/replay-monitor.png;shotwin:trend:$out/replay-trend.png;quit"
QT_QPA_PLATFORM=offscreen timeout 60 "$scratch/kestra" --lang "$language" --replay "$scratch/demo.krec" \
    --script "$replay" > /dev/null 2>&1
for picture in start measurement recording replay replay-monitor replay-trend page-system page-analog page-discrete page-comm page-version page-diagnostics; do
    if [ ! -s "$out/$picture.png" ]; then
        echo "take-pictures: $picture.png was not taken" >&2
        exit 1
    fi
done
