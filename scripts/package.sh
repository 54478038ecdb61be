#!/usr/bin/env bash
# Makes the Debian package: kestra, kestra-cli and kestra-sim in /usr/bin,
# the desktop entry and the icon, and the default Setting files under
# /usr/share/kestra.
#
#   scripts/package.sh [BUILD_DIR [OUT_DIR]]
#
# Without BUILD_DIR the programs are built first, without the tests, into
# build-package/. With it, the programs already built there are packed. The
# .deb goes to OUT_DIR (default: the build folder); its path is printed last.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -ge 1 ]; then
    build="$(cd "$1" && pwd)"
else
    build="$source_dir/build-package"
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF > /dev/null
    cmake --build "$build" -j"$(nproc)"
fi
out="${2:-$build}"
mkdir -p "$out"

version="$(sed -n 's/^#define KESTRA_VERSION "\(.*\)"$/\1/p' "$build/generated/KestraVersion.h")"
arch="$(dpkg --print-architecture)"
if [ -z "$version" ]; then
    echo "package.sh: no version in $build/generated/KestraVersion.h" >&2
    exit 1
fi
for file in kestra kestra-cli sim/kestra-sim Setting/帮助文件.pdf Setting/Help-en.pdf icons/hicolor/256x256/apps/kestra.png \
    icons/hicolor/scalable/apps/kestra.svg package/example.norvale.kestra.metainfo.xml; do
    if [ ! -e "$build/$file" ]; then
        echo "package.sh: $build/$file is missing; build the programs first" >&2
        exit 1
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"

install -d "$root/usr/bin"
for program in kestra kestra-cli sim/kestra-sim; do
    install -m 0755 "$build/$program" "$root/usr/bin/"
done
strip --strip-unneeded "$root"/usr/bin/*

install -D -m 0644 "$source_dir/resources/package/kestra.desktop" "$root/usr/share/applications/kestra.desktop"
(cd "$build/icons" && find hicolor -name 'kestra.*' -print0) | while IFS= read -r -d '' icon; do
    install -D -m 0644 "$build/icons/$icon" "$root/usr/share/icons/$icon"
done

# Manual pages from the programs' own --help (none needs a display for it).
install -d "$root/usr/share/man/man1"
declare -A summary=(
    [kestra]="configures and monitors a measuring light curtain (the window)"
    [kestra-cli]="configures and monitors a measuring light curtain from a terminal"
    [kestra-sim]="serves a simulated measuring light curtain"
)
# kestra-cli's page adds each command's description (from its own help), its
# examples, exit status, files and related pages.
"$source_dir/scripts/cli-manual.sh" "$root/usr/bin/kestra-cli" > "$work/kestra-cli.h2m"
for program in kestra kestra-cli kestra-sim; do
    include=()
    if [ "$program" = kestra-cli ]; then
        include=(--include="$work/kestra-cli.h2m")
    fi
    help2man --no-info --no-discard-stderr --locale=C.UTF-8 --name="${summary[$program]}" "${include[@]}" \
        --output="$root/usr/share/man/man1/$program.1" "$root/usr/bin/$program"
    gzip -9n "$root/usr/share/man/man1/$program.1"
    chmod 0644 "$root/usr/share/man/man1/$program.1.gz"
done

# kestra-cli's shell completions, where bash-completion and zsh look.
install -D -m 0644 "$source_dir/resources/completion/kestra-cli.bash" \
    "$root/usr/share/bash-completion/completions/kestra-cli"
install -D -m 0644 "$source_dir/resources/completion/_kestra-cli" "$root/usr/share/zsh/vendor-completions/_kestra-cli"

install -D -m 0644 "$build/package/example.norvale.kestra.metainfo.xml" \
    "$root/usr/share/metainfo/example.norvale.kestra.metainfo.xml"

# What Debian asks of every package: the copyright and a changelog.
doc="$root/usr/share/doc/kestra"
install -D -m 0644 "$source_dir/resources/package/copyright" "$doc/copyright"
install -m 0644 "$source_dir/docs/cli.md" "$source_dir/docs/kestra-cli.schema.json" "$doc/"
{
    echo "kestra ($version) stable; urgency=medium"
    echo
    echo "  * Release $version."
    echo
    echo " -- ${KESTRA_MAINTAINER:-NORVALE <kestra@norvale.example>}  $(date -R -d "$(sed -n 's/^set(KESTRA_RELEASE_DATE \([0-9-]*\).*/\1/p' "$source_dir/CMakeLists.txt")")"
} | gzip -9n > "$doc/changelog.gz"
chmod 0644 "$doc/changelog.gz"

# The defaults a user's Setting folder starts from.
install -d "$root/usr/share/kestra"
for file in Calibration.ini Contact.ini KESTRA.ini 帮助文件.pdf Help-en.pdf; do
    install -m 0644 "$build/Setting/$file" "$root/usr/share/kestra/"
done

# The libraries' packages, from the programs themselves; the fonts the
# window's Chinese texts need are not seen by the linker.
mkdir -p "$work/shlibs/debian"
printf 'Source: kestra\n\nPackage: kestra\nArchitecture: any\n' > "$work/shlibs/debian/control"
shlibs="$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root"/usr/bin/* 2> /dev/null | sed -n 's/^shlibs:Depends=//p')"
if [ -z "$shlibs" ]; then
    echo "package.sh: dpkg-shlibdeps found no dependencies" >&2
    exit 1
fi

install -d "$root/DEBIAN"
cat > "$root/DEBIAN/control" <<CONTROL
Package: kestra
Version: $version
Architecture: $arch
Maintainer: ${KESTRA_MAINTAINER:-NORVALE <kestra@norvale.example>}
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $shlibs, fonts-noto-cjk, fonts-arphic-ukai
Recommends: qt6-translations-l10n
Section: electronics
Priority: optional
Description: configures and monitors a measuring light curtain
 KESTRA finds a measuring light curtain's address and baud rate, connects
 to it over Modbus RTU on a serial line, shows its beams and measurement
 values live, and reads and writes its configuration. kestra-cli does the
 same from a terminal; kestra-sim serves a simulated curtain.
CONTROL

deb="$out/kestra_${version}_${arch}.deb"
dpkg-deb --root-owner-group --build "$root" "$deb" > /dev/null
echo "$deb"
