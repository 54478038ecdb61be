#!/usr/bin/env bash
# Lays out what a Windows user gets, from a finished cross build:
#   <build>/KESTRA/                      the portable folder: the programs, the
#                                        Qt and runtime DLLs and plugins they
#                                        load, a ready Setting\ folder
#   <build>/KESTRA-<version>-windows-x64.zip   that folder, zipped
#   <build>/KESTRA-<version>-setup.exe         the NSIS setup program
#
#   package.sh <build folder> <Qt for Windows folder>
set -euo pipefail
build=$(cd "$1" && pwd)
qt=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^#define KESTRA_VERSION "\(.*\)"/\1/p' "$build/generated/KestraVersion.h")
triple=x86_64-w64-mingw32
# The compiler's own runtime, beside its libraries ("12-posix").
gcc_libs=/usr/lib/gcc/$triple/$($triple-gcc-posix -dumpversion)
runtime=("$gcc_libs/libstdc++-6.dll" "$gcc_libs/libgcc_s_seh-1.dll" "/usr/$triple/lib/libwinpthread-1.dll")

folder=$build/KESTRA
rm -rf "$folder"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/Setting/Log"
cp "$build/kestra.exe" "$build/kestra-cli.exe" "$build/sim/kestra-sim.exe" "$folder/"
for module in Core Gui Widgets Network; do
    cp "$qt/bin/Qt6$module.dll" "$folder/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "${runtime[@]}" "$folder/"
# Debug information is not shipped: it triples the size of the DLLs.
"$triple-strip" --strip-unneeded "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll
# The Setting folder a portable copy starts with (ComSet.ini and
# Parameter.ini are made by the program).
for file in Contact.ini Calibration.ini KESTRA.ini 帮助文件.pdf Help-en.pdf; do
    cp "$build/Setting/$file" "$folder/Setting/"
done
cp "$root/resources/windows/README.txt" "$folder/README.txt"
# PowerShell's completion of kestra-cli, loaded from the user's profile.
cp "$root/resources/completion/kestra-cli.ps1" "$folder/kestra-cli.ps1"

zip=$build/KESTRA-$version-windows-x64.zip
rm -f "$zip"
(cd "$build" && zip -qr9 "$zip" KESTRA)
echo "portable: $zip"

# The setup program installs every file of the portable folder; its
# uninstaller removes exactly those and never what the user made.
list=$build/nsis-files.nsh
uninstall=$build/nsis-uninstall.nsh
printf '\xef\xbb\xbf' > "$list"
printf '\xef\xbb\xbf' > "$uninstall"
(cd "$folder" && find . -type d | sort) | while read -r dir; do
    rel=${dir#./}
    win=${rel//\//\\}
    [ "$rel" = . ] && { rel=""; win=""; }
    [ "$rel" = Setting/Log ] && continue
    echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >> "$list"
    find "$folder/$rel" -maxdepth 1 -type f | sort | while read -r file; do
        name=$(basename "$file")
        # A settings file the user or a distributor changed stays when a
        # setup program is installed over an installed copy: the defaults
        # go only where there is none yet.
        if [ "$rel" = Setting ] && [ "${name##*.}" = ini ]; then
            echo "SetOverwrite off" >> "$list"
            echo "File \"${file}\"" >> "$list"
            echo "SetOverwrite on" >> "$list"
        else
            echo "File \"${file}\"" >> "$list"
        fi
        echo "Delete \"\$INSTDIR${win:+\\$win}\\$name\"" >> "$uninstall"
    done
done
(cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    rel=${dir#./}
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\"" >> "$uninstall"
done
setup=$build/KESTRA-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$list" -DUNINSTALL_FILES="$uninstall" \
    -DICON="$root/build/icons/kestra.ico" -DOUTFILE="$setup" "$root/resources/windows/kestra.nsi"
echo "setup: $setup"
