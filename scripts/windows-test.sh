#!/usr/bin/env bash
# Builds KESTRA for Windows (scripts/windows.sh) and tests it under Wine:
# the core's test programs, kestra-cli.exe against kestra-sim through a COM
# port, kestra.exe's window, and the setup program's install and uninstall.
# Everything runs in a private Wine prefix inside build-windows/ on a
# virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows.sh
scripts/setup.sh windows
exec xvfb-run -a -s "-screen 0 1600x1000x24" tests/windows/run-under-wine.sh "$PWD/build-windows" "$PWD/build"
