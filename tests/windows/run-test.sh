#!/usr/bin/env bash
# Runs one Windows test program under Wine, as run-under-wine.sh does:
#
#   tests/windows/run-test.sh build-windows test_app [--gtest_filter=...]
#
# (Under a virtual display: xvfb-run -a tests/windows/run-test.sh ...)
set -euo pipefail
win=$(cd "$1" && pwd)
program=$2
shift 2
qt=$(sed -n 's/^KESTRA_QT_WINDOWS:[A-Z]*=//p' "$win/CMakeCache.txt")
export WINEPREFIX=${WINEPREFIX:-$win/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
winpath() { winepath -w "$1" 2>/dev/null; }
gcc_libs=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-gcc-posix -dumpversion)
export WINEPATH="$(winpath "$qt/bin");$(winpath "$gcc_libs");$(winpath /usr/x86_64-w64-mingw32/lib)"
# Wine leaves the QT_ variables out of a Windows program's environment and
# hands WINEQT_... on under the QT_... name.
export WINEQT_PLUGIN_PATH=$(winpath "$qt/plugins")
# Qt's offscreen platform on Windows reads the fonts of one folder: the
# machine's fonts gathered in one, a Kai, a Song and a Hei face among them as
# on a Chinese Windows.
fonts=$win/wine-fonts
mkdir -p "$fonts"
fc-list -f '%{file}\n' | sort -u | while read -r file; do ln -sfn "$file" "$fonts/"; done
export WINEQT_QPA_FONTDIR=$(winpath "$fonts")
export WINEQT_QPA_PLATFORM=offscreen
cd "$win/tests"
exec wine "$win/tests/$program.exe" "$@"
