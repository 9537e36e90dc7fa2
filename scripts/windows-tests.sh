#!/usr/bin/env bash
# The Windows build, tested under Wine: cross-compiles every program and test with MinGW-w64 and
# the static Qt for Windows of scripts/qt-windows.sh, runs the tests under Wine (the window's on
# Wine's real `windows` platform on a private Xvfb display, with Wine's Tahoma as on Windows),
# checks that tessmoor-cli.exe prints the same checksums as the Linux build, and checks the
# portable ZIP of scripts/windows-zip.sh: the protections of its programs and that they hold no
# path of a build machine, the static imports that docs/windows-build.md lists, a run from an
# unusual folder with planted DLLs (scripts/windows-zip-run.sh), the README's command that checks
# a download (scripts/windows-verify-run.sh); then the installer made of it (scripts/windows-msi.sh)
# and its winget manifest, installed, used and removed under Wine (scripts/windows-msi-run.sh); and
# a second build of both elsewhere that must give the same bytes (scripts/windows-zip-reproduced.sh).
# Fails with the reason when any of it cannot be made ready; nothing is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/windows-cross
source scripts/packages.sh

fail() {
  echo "windows-tests: FAILED: $*" >&2
  exit 1
}
took() { echo "windows-tests: $1 took $(($SECONDS - $2)) s"; }

start=$SECONDS
scripts/install-packages.sh cmake ninja-build googletest "${WINDOWS_PACKAGES[@]}" "${MSI_PACKAGES[@]}" ||
  fail "cannot install ${WINDOWS_PACKAGES[*]} ${MSI_PACKAGES[*]}"
qt=$(scripts/qt-windows.sh) || fail "Qt for Windows could not be made ready (scripts/qt-windows.sh)"
took "making Qt for Windows ready" $start

start=$SECONDS
cmake --preset windows-cross -DTESSMOOR_QT_WINDOWS="$qt" -DTESSMOOR_GUI=ON >/dev/null
cmake --build --preset windows-cross
took "the cross build" $start

# Linked statically, the programs must import only the system's own DLLs: not MinGW's runtime,
# not Qt's.
for program in "$build/cli/tessmoor-cli.exe" "$build/app/Tessmoor.exe"; do
  [ -f "$program" ] || fail "$program was not built"
  if x86_64-w64-mingw32-objdump -p "$program" | grep -iE "DLL Name: (lib|Qt6)"; then
    fail "$program needs DLLs that Windows does not have"
  fi
done

# A display of its own for the windows: the first free one from :90.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start on $DISPLAY"

# Private Wine prefixes: one at 96 dpi for every test, one at 144 dpi (150 %) for the tests of the
# window's scaling (their CTest names end in .144dpi).
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"  # no Mono or Gecko installers, no menus on the host
export LC_ALL=C.UTF-8                     # Wine takes the Unix arguments as UTF-8
cleanup() {
  WINEPREFIX="$build/wine-144dpi" wineserver -k 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
start=$SECONDS
scripts/wine-prefix.sh "$WINEPREFIX" 96
scripts/wine-prefix.sh "$build/wine-144dpi" 144
took "the Wine prefix" $start

start=$SECONDS
ctest --preset windows-cross
took "the tests under Wine" $start

# The same files, hashed by the Linux and the Windows console program, must give the same lines.
start=$SECONDS
cli_exe="$build/cli/tessmoor-cli.exe"
cmake -S . -B "$build/linux-cli" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSMOOR_GUI=OFF \
  -DTESSMOOR_TESTS=OFF >/dev/null
cmake --build "$build/linux-cli" --target tessmoor-cli >/dev/null
cli_linux="$build/linux-cli/cli/tessmoor-cli"

samples=$(mktemp -d)
trap 'rm -rf "$samples"; cleanup' EXIT
cd "$samples"
: >empty.bin
printf abc >abc.txt
head -c 8193 /dev/urandom >8193.bin
head -c 3145729 /dev/urandom >"prüfsumme-✓.bin"
files=(empty.bin abc.txt 8193.bin "prüfsumme-✓.bin")

compare() {  # compare NAME ARGUMENTS...: the Windows program's lines (CR LF or LF) against Linux's
  local name=$1
  shift
  local linux windows
  linux=$("$cli_linux" "$@" </dev/null)
  windows=$(timeout 300 wine "$cli_exe" "$@" </dev/null | tr -d '\r')
  if [ -z "$linux" ] || [ "$linux" != "$windows" ]; then
    echo "windows-tests: tessmoor-cli.exe differs from the Linux build ($name):" >&2
    diff <(echo "$linux") <(echo "$windows") >&2 || true
    exit 1
  fi
}
compare "all checksums" "${files[@]}"
compare "sha256 lines" --sha256 "${files[@]}"
linux=$("$cli_linux" - <"prüfsumme-✓.bin")
windows=$(cat "prüfsumme-✓.bin" | timeout 300 wine "$cli_exe" - | tr -d '\r')  # a pipe, not a file
[ "$linux" = "$windows" ] || fail "standard input differs: $linux / $windows"
echo "windows-tests: tessmoor-cli.exe under Wine prints the same checksums as the Linux build"
cd "$root"
took "the console program against Linux's" $start

start=$SECONDS
zip_log=$(mktemp)
zip=$(scripts/windows-zip.sh 2>"$zip_log") || { cat "$zip_log" >&2; fail "scripts/windows-zip.sh made no ZIP"; }
rm -f "$zip_log"
# The programs as shipped: the protections that the loader reads in their headers, no path of the
# machines that built them or Qt, and the checked string and memory functions of _FORTIFY_SOURCE,
# which the build's unstripped programs name.
shipped=$(mktemp -d)
trap 'rm -rf "$samples" "$shipped"; cleanup' EXIT
unzip -q "$zip" Tessmoor.exe tessmoor-cli.exe -d "$shipped"
python3 scripts/pe-check.py hardening "$shipped/Tessmoor.exe" "$shipped/tessmoor-cli.exe" ||
  fail "the programs in the ZIP lack protections"
python3 scripts/pe-check.py build-paths "$shipped/Tessmoor.exe" "$shipped/tessmoor-cli.exe" ||
  fail "the programs in the ZIP hold paths of a build machine"
python3 scripts/pe-check.py documented-imports docs/windows-build.md "$shipped/Tessmoor.exe" "$shipped/tessmoor-cli.exe" ||
  fail "docs/windows-build.md lists other static imports than the programs in the ZIP have"
for program in "$build/app/Tessmoor.exe" "$build/cli/tessmoor-cli.exe"; do
  x86_64-w64-mingw32-nm "$program" | grep -E ' T __[a-z]+_chk$' >/dev/null ||
    fail "$program calls no checked function: built without _FORTIFY_SOURCE"
done
scripts/windows-zip-run.sh "$zip"
scripts/windows-verify-run.sh "$zip"
took "the portable ZIP" $start

# The installer made of the ZIP, its winget manifest, and a user's install, use and removal under
# Wine, over an older version with other texts (scripts/windows-msi-run.sh).
start=$SECONDS
msi_log=$(mktemp)
msi=$(scripts/windows-msi.sh "$zip" 2>"$msi_log") &&
  older=$(scripts/windows-msi.sh --version 1.0.0 --texts docs/Tessmoor.de.ini \
            --output "$build/Tessmoor-1.0.0-windows-x64.msi" "$zip" 2>"$msi_log") ||
  { cat "$msi_log" >&2; fail "scripts/windows-msi.sh made no MSI"; }
rm -f "$msi_log"
manifests=$(mktemp -d)
trap 'rm -rf "$samples" "$shipped" "$manifests"; cleanup' EXIT
python3 scripts/winget-manifest.py "$msi" "$manifests" >/dev/null &&
  python3 scripts/winget-manifest.py check "$msi" "$manifests" || fail "the winget manifest does not name the MSI"
scripts/windows-msi-run.sh "$zip" "$msi" "$older"
took "the installer" $start

start=$SECONDS
scripts/windows-zip-reproduced.sh "$zip" "$msi"
took "the portable ZIP and the installer built a second time" $start
