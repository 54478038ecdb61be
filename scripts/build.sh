#!/usr/bin/env bash
# Configures and builds into build/. Without --target it builds everything
# (the program, kestra-sim, kestra-cli, the tests and the benchmarks); each
# --target NAME builds only that target and what it needs (scripts/run.sh
# builds the program alone). Other arguments go to CMake's configure step
# (scripts/test.sh passes -DKESTRA_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
configure=()
targets=()
while [ $# -gt 0 ]; do
    case $1 in
    --target) targets+=(--target "$2"); shift 2 ;;
    *) configure+=("$1"); shift ;;
    esac
done
# Compilations of another checkout beside this one (a CI clone) find each
# other in ccache's cache: paths below the parent folder count as relative.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Line tables are debug information enough for a backtrace and a third
# cheaper to build than full debug information; configure with
# -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" to debug in depth.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    "${configure[@]}" > /dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
