#!/usr/bin/env bash
# Configures and builds everything into build/ (the program, kestra-sim,
# the tests and the benchmarks). Arguments go to CMake's configure step
# (scripts/test.sh passes -DKESTRA_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
# Compilations of another checkout beside this one (a CI clone) find each
# other in ccache's cache: paths below the parent folder count as relative.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
cmake --build build -j"$(nproc)"
