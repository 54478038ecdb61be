#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the program need.
# Idempotent: packages already present are not fetched again. clang and its
# runtime libraries (libFuzzer, the sanitizers) serve scripts/sanitize.sh;
# clang-format serves scripts/check-format.sh.
# pymodbus is the tests' independent Modbus TCP gateway; Debian's package
# only recommends the two serial modules its server needs at import.
# libmodbus, mbpoll and hyperfine are the benchmarks' anchors (bench/).
# `setup.sh windows` adds what the Windows build needs (scripts/windows.sh):
# the mingw-w64 cross compilers, GoogleTest's sources, Wine, NSIS and zip,
# and the tools that unpack Debian's qtbase source.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-serialport-dev qt6-translations-l10n qt6-l10n-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk fonts-arphic-ukai fonts-dejavu-core
    xvfb xauth
    mbpoll libmodbus-dev hyperfine poppler-utils
    python3-pymodbus python3-serial python3-serial-asyncio
    clang libclang-rt-14-dev clang-format-14
    desktop-file-utils appstream lintian help2man qt6-svg-dev
)
if [ "${1:-}" = windows ]; then
    packages+=(
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        googletest wine wine64 nsis zip unzip dpkg-dev xz-utils
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
