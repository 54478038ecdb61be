#!/usr/bin/env bash
# Makes Debian's source packages reachable: a deb-src entry for the same
# archives and suites as the machine's own binary entries, derived from
# them (nothing is named here). Does nothing when one is already there.
set -euo pipefail
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    exit 0
fi
entries=/etc/apt/sources.list.d/kestra-deb-src
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo_cmd[@]}" tee "$entries.sources" > /dev/null
elif [ -f /etc/apt/sources.list ]; then
    sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo_cmd[@]}" tee "$entries.list" > /dev/null
else
    echo "no apt source to derive a deb-src entry from" >&2
    exit 1
fi
"${sudo_cmd[@]}" apt-get update -qq
