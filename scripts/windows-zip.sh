#!/usr/bin/env bash
# Builds the portable Windows folder with the cross build and packs it:
#   build/windows-cross/Tessmoor-<version>-windows-x64.zip
# Tessmoor.exe (the window, Qt linked in) and tessmoor-cli.exe, both stripped, Tessmoor.ini,
# COPYING, Qt's licence and a note on the Qt source. Makes Qt for Windows ready first
# (scripts/qt-windows.sh; about an hour when it has to be built from source).
#
# The same sources give the same ZIP, byte for byte, wherever and whenever they are built with
# the same tools (Debian 12's): SOURCE_DATE_EPOCH is the time of the last commit
# (scripts/source-date-epoch.sh), and scripts/reproducible-zip.py packs the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh cmake ninja-build "${WINDOWS_PACKAGES[@]}" >&2
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH

qt=$(scripts/qt-windows.sh)
cmake --preset windows-cross -DTESSMOOR_QT_WINDOWS="$qt" -DTESSMOOR_GUI=ON >/dev/null
cmake --build --preset windows-cross --target tessmoor tessmoor-cli >&2

build=build/windows-cross
for program in "$build/app/Tessmoor.exe" "$build/cli/tessmoor-cli.exe"; do
  if x86_64-w64-mingw32-objdump -p "$program" | grep -iE "DLL Name: (lib|Qt6)"; then
    echo "windows-zip: $program needs DLLs that Windows does not have" >&2
    exit 1
  fi
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
folder=$build/Tessmoor-$version-windows-x64
zip=$folder.zip
rm -rf "$folder" "$zip"
# binutils' strip writes SOURCE_DATE_EPOCH into a Windows program's header as its time stamp, or
# the current time without it; 0 stands for none, as the linker leaves it.
SOURCE_DATE_EPOCH=0 cmake --install "$build" --prefix "$folder" --strip >/dev/null
python3 scripts/reproducible-zip.py "$zip" "$folder"
rm -rf "$folder"
unzip -l "$zip" >&2
echo "$zip"
