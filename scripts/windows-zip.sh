#!/usr/bin/env bash
# Builds the portable Windows folder with the cross build and packs it:
#   build/windows-cross/Tessmoor-<version>-windows-x64.zip
# Tessmoor.exe (the window, Qt linked in) and tessmoor-cli.exe, both stripped, Tessmoor.ini,
# COPYING, Qt's licence and a note on the Qt source. Makes Qt for Windows ready first
# (scripts/qt-windows.sh; about an hour when it has to be built from source).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh cmake ninja-build "${WINDOWS_PACKAGES[@]}" >&2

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

rm -f "$build"/Tessmoor-*-windows-x64.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/Tessmoor-*-windows-x64.zip)
unzip -l "$zip" >&2
echo "$zip"
