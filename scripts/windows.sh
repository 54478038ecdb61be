#!/usr/bin/env bash
# Cross-builds KESTRA for 64-bit Windows on this Debian machine into
# build-windows/: kestra.exe, kestra-cli.exe, kestra-sim.exe and the test
# programs, then the portable folder build-windows/KESTRA/ (the programs
# with the Qt and runtime DLLs they load and a ready Setting folder), its
# zip and the setup program made with NSIS.
#
# Qt for Windows is built once per machine from Debian's own qtbase source
# into a cache outside the checkout (scripts/windows/build-qt.sh). The help
# files and the icon come from the native build in build/, which is made
# first where it is missing, with the native kestra-cli and kestra-sim that
# the Wine run holds the Windows programs against.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
scripts/setup.sh windows

# What the cross build takes from a native one.
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build build -j"$(nproc)" --target help_file app_icons kestra-cli kestra-sim

qt=$(scripts/windows/build-qt.sh)
out=$root/build-windows
cmake -S . -B "$out" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKESTRA_QT_WINDOWS="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DKESTRA_HOST_BUILD="$root/build" -DKESTRA_BENCH=OFF -DKESTRA_WERROR=ON "$@" > /dev/null
cmake --build "$out" -j"$(nproc)"
scripts/windows/package.sh "$out" "$qt"
