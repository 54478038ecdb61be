#!/usr/bin/env bash
# The Windows build under Wine: the core's test programs, kestra-cli.exe
# against the native kestra-sim through a COM port mapped to its
# pseudo-terminal (its values against the native kestra-cli's), a
# screenshot of kestra.exe --demo in both languages, and the setup
# program installed, installed again over itself and uninstalled.
#
#   run-under-wine.sh <Windows build folder> <native build folder>
#
# Ends with one line "N passed, N failed".
set -uo pipefail
win=$1
native=$2
qt=$(sed -n 's/^KESTRA_QT_WINDOWS:[A-Z]*=//p' "$win/CMakeCache.txt")
export WINEPREFIX=$win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS: $*"; }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

if [ ! -d "$WINEPREFIX/drive_c" ]; then
    wineboot --init > /dev/null 2>&1
    wineserver -w
fi
winpath() { winepath -w "$1" 2>/dev/null; }
# The test programs find Qt's and the compiler's DLLs on WINEPATH and the
# offscreen platform in Qt's plugins.
# Wine leaves the QT_ variables out of a Windows program's environment and
# hands WINEQT_... on under the QT_... name.
gcc_libs=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-gcc-posix -dumpversion)
export WINEPATH="$(winpath "$qt/bin");$(winpath "$gcc_libs");$(winpath /usr/x86_64-w64-mingw32/lib)"
export WINEQT_PLUGIN_PATH=$(winpath "$qt/plugins")
# Qt's offscreen platform on Windows reads the fonts of one folder: the
# machine's fonts gathered in one, a Kai, a Song and a Hei face among them as
# on a Chinese Windows.
fonts=$win/wine-fonts
mkdir -p "$fonts"
fc-list -f '%{file}\n' | sort -u | while read -r file; do ln -sfn "$file" "$fonts/"; done
export WINEQT_QPA_FONTDIR=$(winpath "$fonts")

# 1. The core's test programs. The seeded tables of whole searches on a
# noisy line run the same code as on Linux, where they are run; under Wine
# they take minutes for nothing more.
linux_only='-*/NoisySearchTest.*:*/HeavyNoiseTest.*'
for program in "$win"/tests/test_*.exe; do
    name=$(basename "$program" .exe)
    log=$win/tests/$name.wine.log
    if (cd "$win/tests" && WINEQT_QPA_PLATFORM=offscreen timeout 900 wine "$program" --gtest_brief=1 --gtest_filter="$linux_only" > "$log" 2>&1); then
        pass "$name ($(grep -Eo '[0-9]+ tests? from [0-9]+ test suites? ran' "$log" | tail -n 1))"
    else
        fail "$name"
        grep -E '^\[  FAILED  \]|Failure|error' "$log" | head -n 40
    fi
done

# 2. kestra-cli.exe through COM5, a link to kestra-sim's pseudo-terminal,
# against the native kestra-cli on the same simulator.
folder=$win/KESTRA
"$native/sim/kestra-sim" --link "$work/tty" > "$work/sim.out" 2>&1 &
for _ in $(seq 50); do [ -e "$work/tty" ] && break; sleep 0.1; done
ln -sfn "$(readlink -f "$work/tty")" "$WINEPREFIX/dosdevices/com5"
mkdir -p "$work/linux" "$work/windows"
cli_linux() { "$native/kestra-cli" --home "$work/linux" --port "$work/tty" --lang en "$@"; }
cli_windows() { wine "$folder/kestra-cli.exe" --home "$(winpath "$work/windows")" --port COM5 --lang en "$@"; }

check "kestra-cli.exe --version" bash -c "wine '$folder/kestra-cli.exe' --version | grep -q '$(sed -n 's/^#define KESTRA_VERSION "\(.*\)"/\1/p' "$win/generated/KestraVersion.h")'"
# The configuration pages hold still; of the diagnostics, the outputs'
# states and DA values follow the moving objects and are left out.
live='"(analog[12]Da|discrete[12])"'
for page in version system analog discrete comm diagnostics; do
    cli_linux read "$page" --json 2> "$work/linux-$page.err" | grep -Ev "$live" > "$work/linux-$page.json"
    cli_windows read "$page" --json 2> "$work/windows-$page.err" | tr -d '\r' | grep -Ev "$live" > "$work/windows-$page.json"
    check "read $page: the same values as on Linux" \
        bash -c "[ -s '$work/linux-$page.json' ] && cmp -s '$work/linux-$page.json' '$work/windows-$page.json'" ||
        diff "$work/linux-$page.json" "$work/windows-$page.json" | head -n 20
done
cli_windows read measurement > "$work/windows-measurement.txt" 2>&1
check "read measurement" grep -q 'FBB' "$work/windows-measurement.txt"

cli_linux save "$work/linux.ini" > /dev/null 2>&1
cli_windows save "$(winpath "$work/windows.ini")" > /dev/null 2>&1
check "save: the same Parameter.ini bytes as on Linux" cmp -s "$work/linux.ini" "$work/windows.ini"
check "save: GBK with CR LF" bash -c "grep -q \$'\\r\$' '$work/windows.ini'"
cli_windows load "$(winpath "$work/windows.ini")" --download > "$work/load.out" 2>&1
check "load --download" test $? -eq 0
cli_windows diff "$(winpath "$work/windows.ini")" > "$work/diff.out" 2>&1
check "diff after load: no difference" test $? -eq 0
cli_windows find --baud 19200 --json 2> /dev/null | tr -d '\r' > "$work/find.json"
check "find: address 65 at 19200 baud" grep -q '"address": *65' "$work/find.json"
cli_windows report "$(winpath "$work/report.pdf")" > /dev/null 2>&1
check "report: a PDF with the curtain's texts" bash -c "pdftotext '$work/report.pdf' - 2>/dev/null | grep -q '00123460'"
log=$(ls "$work/windows/Setting/Log/"KESTRA-*-Log.txt 2>/dev/null | head -n 1)
check "daily log written in GBK with CR LF" bash -c "[ -n '$log' ] && iconv -f GBK -t UTF-8 '$log' | grep -q '发送数据' && grep -q \$'\\r\$' '$log'"

# 3. The window: kestra.exe --demo connects; a screenshot in each language.
for lang in zh en; do
    shot=$win/screenshots/wine-demo-$lang.png
    mkdir -p "$(dirname "$shot")"
    rm -f "$shot"
    home=$work/window-$lang
    mkdir -p "$home"
    cp -r "$folder/." "$home/"
    timeout 120 wine "$home/kestra.exe" --demo --lang "$lang" \
        --script "wait:1500;click:1049;wait:4000;shot:$(winpath "$shot");quit" > "$work/window-$lang.out" 2>&1
    check "kestra.exe --demo --lang $lang: connected, screenshot taken" \
        bash -c "[ -s '$shot' ] && iconv -f GBK -t UTF-8 '$home'/Setting/Log/KESTRA-*-Log.txt | grep -q '连接'"
done

# 4. The setup program: install, what it put where, install again over
# it, uninstall, what is left.
setup=$(ls "$win"/KESTRA-*-setup.exe | head -n 1)
wine "$setup" /S > /dev/null 2>&1
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/KESTRA"
check "setup: the programs under Program Files" test -f "$installed/kestra.exe" -a -f "$installed/kestra-cli.exe" -a -f "$installed/Setting/帮助文件.pdf"
check "setup: a Start-menu entry" bash -c "find '$WINEPREFIX/drive_c' -name 'KESTRA.lnk' | grep -q ."
check "setup: listed among the installed programs" bash -c "wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KESTRA' /v DisplayName 2>/dev/null | grep -q KESTRA"
check "setup: the installed size is listed" bash -c "wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KESTRA' /v EstimatedSize 2>/dev/null | grep -q REG_DWORD"
# Installed again over itself, the setup program keeps the settings files
# a user or a distributor changed, and brings back one that is missing.
printf '[UI]\r\nLanguage=en\r\n' > "$installed/Setting/KESTRA.ini"
printf '[\xc1\xaa\xcf\xb5\xce\xd2\xc3\xc7]\r\nE-mail=service@example.cn\r\n' > "$installed/Setting/Contact.ini"
cp "$installed/Setting/KESTRA.ini" "$work/KESTRA.ini"
cp "$installed/Setting/Contact.ini" "$work/Contact.ini"
rm -f "$installed/Setting/Calibration.ini"
wine "$setup" /S > /dev/null 2>&1
wineserver -w
check "setup over an installed copy: KESTRA.ini kept" cmp -s "$work/KESTRA.ini" "$installed/Setting/KESTRA.ini"
check "setup over an installed copy: Contact.ini kept" cmp -s "$work/Contact.ini" "$installed/Setting/Contact.ini"
check "setup over an installed copy: a missing Calibration.ini installed" test -s "$installed/Setting/Calibration.ini"
# A file of the user's beside the program survives the uninstall.
mkdir -p "$installed/Setting/Log" && echo "user" > "$installed/Setting/Log/KESTRA-20260101-Log.txt"
# Once in CI the uninstaller's start under Wine failed before it ran: it
# left no trace, not even its copy in the temporary folder. A start that
# leaves the uninstaller in place is tried once more, and said, with the
# first start's output; what the uninstaller does is checked either way.
uninstall() {
    wine "$installed/uninstall.exe" /S > "$work/uninstall.log" 2>&1
    wineserver -w
}
uninstall
if [ -f "$installed/uninstall.exe" ]; then
    echo "uninstall: the first start left everything in place; its output:"
    cat "$work/uninstall.log"
    uninstall
fi
left=$(cd "$installed" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
echo "left after uninstall: ${left:-nothing}"
check "uninstall: only the user's file is left" test "$left" = "./Setting/Log/KESTRA-20260101-Log.txt "
check "uninstall: no Start-menu entry" bash -c "! find '$WINEPREFIX/drive_c' -name 'KESTRA.lnk' | grep -q ."
check "uninstall: not listed any more" bash -c "! wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KESTRA' > /dev/null 2>&1"

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
