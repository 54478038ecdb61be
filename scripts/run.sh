#!/usr/bin/env bash
# Sets up, builds and starts KESTRA. Without arguments it starts the demo
# (a simulated curtain inside the program); any arguments go to the program
# instead (for example: --port /dev/ttyUSB0).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only the program and its help files: the tests and benchmarks are for
# scripts/test.sh.
scripts/build.sh --target kestra --target help_file
if [ $# -eq 0 ]; then
    set -- --demo
fi
exec build/kestra "$@"
