#!/usr/bin/env bash
# What the daily log costs, beside its anchors, in one run:
#
# - watch over Modbus TCP: kestra-cli watch through modbus-tcp:// against
#   pymodbus's own TCP server (tests/cli/pymodbus_curtain.py, holding the
#   simulated curtain's registers), requests a second as its daily log counts
#   them, against anchor_libmodbus_loop reading the same blocks back to back
#   from the same server; three rounds each, min/median/max, and the ratio
#   of the medians. Aim: 0.9 or more.
# - system calls a second of live sampling in the window (kestra --demo,
#   connected, the measurement page sampling at the fast pace) and of
#   kestra-cli watch on kestra-sim's pseudo-terminal, and the libmodbus loop
#   on the same pseudo-terminal, traced by strace -f -y: all calls, those
#   on the log's file, and the looks at the time zone (/etc/localtime).
# - a replay: kestra-cli replay of a recording made by watch --record, the
#   same three counts.
#
#   bench/daily_log.sh [BUILD_DIR] [SECONDS] [OTHER_BUILD_DIR]
#
# OTHER_BUILD_DIR, when given, is measured the same way (an earlier build,
# for a before and after). Needs strace, /usr/bin/python3 with pymodbus and
# the anchor (built when pkg-config finds libmodbus).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-5}
other=${3:-}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

anchor=$build/bench/anchor_libmodbus_loop
[ -x "$anchor" ] || { echo "no $anchor: libmodbus is not installed" >&2; exit 1; }

# The simulated curtain's registers, read through kestra-sim's gateway with
# pymodbus's client, for pymodbus's server to hold.
"$build/sim/kestra-sim" --modbus-tcp 127.0.0.1:0 > "$work/sim-tcp.out" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do grep -q modbus-tcp "$work/sim-tcp.out" && break; sleep 0.1; done
simTcp=$(head -1 "$work/sim-tcp.out")
/usr/bin/python3 - "${simTcp#modbus-tcp://}" "$work/registers.json" <<'EOF'
import json, sys
from pymodbus.client import ModbusTcpClient
host, port = sys.argv[1].rsplit(":", 1)
client = ModbusTcpClient(host, port=int(port))
client.connect()
blocks = {"holding": [(0x3000, 56), (0x3100, 3), (0x3200, 4)],
          "input": [(0x4000, 44), (0x4100, 22), (0x4200, 14), (0x4300, 7)]}
registers = {"holding": {}, "input": {}}
for kind, starts in blocks.items():
    read = client.read_holding_registers if kind == "holding" else client.read_input_registers
    for start, count in starts:
        registers[kind][str(start)] = read(start, count, slave=65).registers
json.dump(registers, open(sys.argv[2], "w"))
EOF
/usr/bin/python3 "$here/tests/cli/pymodbus_curtain.py" "$work/registers.json" > "$work/py.out" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q modbus-tcp "$work/py.out" && break; sleep 0.1; done
gateway=$(head -1 "$work/py.out")

# Requests a second of one watch: the last request number in its log.
watchRate() {
    local cli=$1 home
    home=$(mktemp -d "$work/home.XXXX")
    "$cli" --home "$home" --port "$gateway" --address 65 watch --duration "$seconds" > /dev/null 2>&1 || true
    iconv -f GBK -t UTF-8 "$home"/Setting/Log/*.txt | grep -o '发送数据[0-9]*' | tail -1 | tr -dc 0-9 |
        awk -v s="$seconds" '{ printf "%.0f\n", $1 / s }'
}
anchorRate() { "$anchor" "$1" --seconds "$seconds" | awk '{ print $6 }'; }
# min/median/max of three numbers.
spread() { printf '%s\n' "$@" | sort -n | paste -sd' ' | awk '{ printf "%s/%s/%s", $1, $2, $3 }'; }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

echo "== kestra-cli watch over modbus-tcp:// against pymodbus's server, $seconds s a round, 3 rounds"
printf '%-28s %22s %8s\n' "program" "requests/s min/med/max" "ratio"
a=(); k=(); o=()
for _ in 1 2 3; do
    k+=("$(watchRate "$build/kestra-cli")")
    a+=("$(anchorRate "$gateway")")
    [ -n "$other" ] && o+=("$(watchRate "$other/kestra-cli")")
done
am=$(median "${a[@]}")
printf '%-28s %22s %8s\n' "libmodbus loop (anchor)" "$(spread "${a[@]}")" "1.00"
printf '%-28s %22s %8.2f\n' "kestra-cli watch" "$(spread "${k[@]}")" "$(echo "$(median "${k[@]}") / $am" | bc -l)"
[ -n "$other" ] &&
    printf '%-28s %22s %8.2f\n' "kestra-cli watch (other)" "$(spread "${o[@]}")" "$(echo "$(median "${o[@]}") / $am" | bc -l)"

# From strace -f -y's trace: every call, the calls on the log's file
# (opening, looking at, writing, closing it), and the looks at the time zone
# (/etc/localtime) that reading the local time makes.
calls() { grep -vc 'resumed>' "$1" || true; }
logCalls() { grep -v 'resumed>' "$1" | grep -c -- '-Log.txt' || true; }
zoneCalls() { grep -c '/etc/localtime' "$1" || true; }
perSecond() { echo "$1 / $2" | bc -l | xargs printf '%.0f'; }
timed() { # SECONDS-FILE COMMAND...: runs it, writes its wall time
    local out=$1
    shift
    local t0 t1
    t0=$(date +%s.%N)
    "$@" > /dev/null 2>&1 || true
    t1=$(date +%s.%N)
    echo "$t1 - $t0" | bc -l > "$out"
}

"$build/sim/kestra-sim" --link "$work/pty" > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "$work/pty" ] && break; sleep 0.1; done

echo
echo "== system calls a second of live sampling, 19200 baud, fast pace"
printf '%-30s %10s %10s %10s %8s\n' "program" "calls/s" "log file/s" "zone/s" "seconds"
sampling() { # LABEL COMMAND...
    local label=$1
    shift
    timed "$work/t" strace -f -y -o "$work/sc" "$@"
    local t
    t=$(cat "$work/t")
    printf '%-30s %10s %10s %10s %8.1f\n' "$label" "$(perSecond "$(calls "$work/sc")" "$t")" \
        "$(perSecond "$(logCalls "$work/sc")" "$t")" "$(perSecond "$(zoneCalls "$work/sc")" "$t")" "$t"
}
sampling "libmodbus loop (anchor)" "$anchor" "$work/pty" --baud 19200 --seconds "$seconds"
for b in "$build" $other; do
    tag=$([ "$b" = "$build" ] && echo "" || echo " (other)")
    sampling "kestra-cli watch$tag" "$b/kestra-cli" --home "$(mktemp -d "$work/home.XXXX")" --port "$work/pty" \
        --baud 19200 --address 65 watch --duration "$seconds"
    sampling "window, --demo$tag" env QT_QPA_PLATFORM=offscreen HOME="$(mktemp -d "$work/home.XXXX")" \
        "$b/kestra" --demo --script "wait:800;click:1049;wait:$((seconds * 1000));quit"
done

echo
echo "== a replay of a ${seconds}-s recording (kestra-cli watch --record)"
"$build/kestra-cli" --home "$(mktemp -d "$work/home.XXXX")" --port "$work/pty" --baud 19200 --address 65 \
    watch --duration "$seconds" --record "$work/take.kestrarec" > /dev/null 2>&1
printf '%-30s %10s %10s %10s %8s\n' "program" "calls" "log file" "zone" "samples"
for b in "$build" $other; do
    tag=$([ "$b" = "$build" ] && echo "" || echo " (other)")
    strace -f -y -o "$work/sc" "$b/kestra-cli" --home "$(mktemp -d "$work/home.XXXX")" replay "$work/take.kestrarec" \
        > "$work/replay.out" 2>/dev/null || true
    printf '%-30s %10s %10s %10s %8s\n' "kestra-cli replay$tag" "$(calls "$work/sc")" "$(logCalls "$work/sc")" \
        "$(zoneCalls "$work/sc")" "$(wc -l < "$work/replay.out")"
done
