#!/usr/bin/env bash
# Builds Qt for Windows (Core, Gui, Widgets, Network and the windows and
# offscreen platforms) from Debian's own qtbase source with the mingw-w64
# compilers, once per machine, into a cache folder outside the checkout.
# Prints the folder of the installed Qt. The folder's name carries Qt's
# version and a hash of the options, so a change of options builds afresh.
#
# Debian's own moc, rcc and uic serve as the host tools. Every feature the
# programs do not use is off: the build takes long on two cores.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${KESTRA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestra-windows}
jobs=${JOBS:-$(nproc)}

version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+dfsg.*//')
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DBUILD_WITH_PCH=ON
    -DFEATURE_sql=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_zstd=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # Debian's source leaves out wintab.h, the only user of tablet events.
    -DFEATURE_tabletevent=OFF
    # The offscreen platform (tests under Wine) needs FreeType: the bundled one.
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
)
# The mends below are part of what is built: they count with the options.
mends=$(sed -n '/^# Two mends/,/^$/p' "$0")
key=$(printf '%s\n' "$version" "${options[@]}" "$mends" "$(x86_64-w64-mingw32-g++-posix -dumpfullversion)" | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Debian's source of the very qtbase the Linux build uses. Its source entry
# is derived from the machine's own apt source, so the same archive serves it.
work=$cache/build-qt-$version-$key
mkdir -p "$work"
if [ ! -d "$work/src" ]; then
    "$here/apt-source-entry.sh" >&2
    (cd "$work" && apt-get source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >&2)
    (cd "$work" && dpkg-source -x ./*.dsc src >&2)
fi
# Two mends to Qt 6.4's build with features off, each a line's condition:
# the windows platform asks for the DirectWrite font database whenever
# DirectWrite 3 is there, but Qt builds it only with Direct2D (off here), so
# the platform takes it only with Direct2D too (the default GDI font
# database serves); and the Schannel TLS plugin is built even with TLS off.
sed -i -e 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$work/src/src/plugins/platforms/windows/qwindowsintegration.cpp"
sed -i -e 's/^if (QT_FEATURE_schannel)$/if (QT_FEATURE_schannel AND QT_FEATURE_ssl)/' \
    "$work/src/src/plugins/tls/CMakeLists.txt"

cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${options[@]}" >&2
cmake --build "$work/build" -j"$jobs" >&2
cmake --install "$work/build" >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
