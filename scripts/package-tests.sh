#!/usr/bin/env bash
# Checks what a user installs: builds a Release tree in build/package, checks the layout that
# `cmake --install` makes, validates the desktop entry, Dolphin's service menu, the AppStream data
# and the manual pages,
# builds the Debian package, runs lintian on it, installs it, starts the window program from the
# menu entry's command, hashes a file with the installed console program, removes the package
# and checks that nothing of it is left. Then, where MinGW-w64 is installed, packs the Windows
# portable ZIP of the cross build and checks its content.
#
# The package is built a second time from a copy of the sources at another path, with other file
# times, and must be the same, byte for byte: SOURCE_DATE_EPOCH is the time of the last commit.
#
# Installs nothing but the package under test: the tools come from scripts/packages.sh
# (BUILD_PACKAGES and TEST_PACKAGES). Needs root for dpkg, or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/package
started=$SECONDS
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH

fail() {
  echo "package-tests: FAILED: $*" >&2
  exit 1
}
step() { echo "== package-tests: $*"; }
# Runs a command with its output kept back, and shows that output only when it fails.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    fail "$*"
  fi
  rm -f "$log"
}
trap 'echo "package-tests: FAILED: line $LINENO: $BASH_COMMAND" >&2' ERR

# --- Tools ------------------------------------------------------------------------------------
missing=()
for tool in cmake ninja g++ cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli \
            lintian man lexgrog groff gzip unzip; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || fail "missing tools: ${missing[*]}; install them with:
  source scripts/packages.sh && scripts/install-packages.sh \"\${BUILD_PACKAGES[@]}\" \"\${TEST_PACKAGES[@]}\""

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "installing the package needs root or sudo"
  as_root=(sudo)
fi

scratch=$(mktemp -d)
app_pid=""
package_installed=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  # A run that fails half-way leaves no package behind.
  [ -n "$package_installed" ] && "${as_root[@]}" dpkg --purge tessmoor >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# --- Build and install into a staging folder --------------------------------------------------
release_tree() {  # release_tree SOURCES BUILD: configures and builds what the package holds
  quietly cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTESSMOOR_TESTS=OFF
  quietly cmake --build "$2" -j2
}
step "building a Release tree in build/package"
release_tree . "$build"
staging=$scratch/staging
quietly env DESTDIR="$staging" cmake --install "$build"

step "checking the installed layout"
usr=$staging/usr
expected=(
  bin/tessmoor bin/tessmoor-cli
  share/applications/io.github.tessmoor.Tessmoor.desktop
  share/kio/servicemenus/io.github.tessmoor.Tessmoor.check.desktop
  share/metainfo/io.github.tessmoor.Tessmoor.metainfo.xml
  share/icons/hicolor/scalable/apps/tessmoor.svg
  share/man/man1/tessmoor.1.gz share/man/man1/tessmoor-cli.1.gz
  share/doc/tessmoor/Tessmoor.ini share/doc/tessmoor/copyright share/doc/tessmoor/changelog.gz
)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/tessmoor.png"); done
for path in "${expected[@]}"; do
  [ -f "$usr/$path" ] || fail "the install lacks /usr/$path"
done
for program in tessmoor tessmoor-cli; do
  [ -x "$usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done
# The texts are a sample under the documentation, never read from (or written to) /usr/bin.
leftover=$(find "$usr/bin" -mindepth 1 ! -name tessmoor ! -name tessmoor-cli)
[ -z "$leftover" ] || fail "unexpected files in /usr/bin: $leftover"
for size in 16 32 48 64 128 256; do
  file "$usr/share/icons/hicolor/${size}x${size}/apps/tessmoor.png" | grep -q "PNG image data, $size x $size," \
    || fail "the ${size}x${size} icon is not a $size-pixel PNG"
done

step "validating the desktop entry, the service menu, the AppStream data and the manual pages"
desktop-file-validate "$usr/share/applications/io.github.tessmoor.Tessmoor.desktop" \
  || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/io.github.tessmoor.Tessmoor.metainfo.xml" \
  || fail "appstreamcli validate"
# Dolphin's service menu (Type=Service, which desktop-file-validate does not know): the command of
# the menu entry, which is started below, and the text of Tessmoor.ini's key shell_Check_Caption.
service_menu=$usr/share/kio/servicemenus/io.github.tessmoor.Tessmoor.check.desktop
[ "$(sed -n 's/^Exec=//p' "$service_menu")" = "$(sed -n 's/^Exec=//p' "$usr/share/applications/io.github.tessmoor.Tessmoor.desktop")" ] \
  || fail "the service menu's command differs from the menu entry's"
[ "$(sed -n 's/^Name=//p' "$service_menu")" = "$(sed -n 's/^shell_Check_Caption=//p' resources/texts/Tessmoor.ini)" ] \
  || fail "the service menu's text differs from shell_Check_Caption in Tessmoor.ini"
grep -qx 'MimeType=all/allfiles;' "$service_menu" || fail "the service menu is not offered for every file"
for page in "$usr"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $(basename "$page"): $warnings"
  lexgrog "$page" >/dev/null || fail "lexgrog cannot read the NAME section of $(basename "$page")"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^SYNOPSIS" || fail "man cannot show $(basename "$page")"
done

# --- The Debian package ------------------------------------------------------------------------
step "building the Debian package"
rm -f "$build"/tessmoor_*.deb
quietly cpack -G DEB -B "$build" --config "$build/CPackConfig.cmake"
debs=("$build"/tessmoor_*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || fail "cpack made no single .deb"
deb=${debs[0]}
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt's widgets"

step "building the Debian package a second time, from a copy of the sources elsewhere"
elsewhere=$scratch/elsewhere/tessmoor
scripts/copy-sources.sh "$elsewhere"
release_tree "$elsewhere" "$elsewhere/build/package"
quietly cpack -G DEB -B "$elsewhere/build/package" --config "$elsewhere/build/package/CPackConfig.cmake"
second=$(ls "$elsewhere"/build/package/tessmoor_*.deb)
if ! cmp -s "$deb" "$second"; then
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$second") >&2 || true
  for member in debian-binary control.tar.gz data.tar.gz; do
    cmp -s <(ar p "$deb" "$member") <(ar p "$second" "$member") || echo "package-tests: $member differs" >&2
  done
  fail "the package built again at $elsewhere from files dated 2001 differs"
fi
echo "package-tests: built again at another path from files dated 2001: the same bytes, SHA-256 $(sha256sum <"$deb" | cut -d' ' -f1)"
rm -rf "$scratch/elsewhere"

step "lintian"
# lintian warns when run as root; its tags are what counts, errors fail.
lintian --fail-on error --display-info "$deb" 2> >(grep -v "running with root privileges" >&2) \
  || fail "lintian reports errors"

step "installing the package"
if dpkg-query -W -f='${Status}' tessmoor 2>/dev/null | grep -q "install ok installed"; then
  echo "package-tests: tessmoor is installed already: this test replaces it and removes it at the end"
fi
# apt-get fetches missing dependencies, as on a fresh machine; dpkg alone where there is no apt.
if command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null \
    || fail "apt-get could not install $deb"
else
  "${as_root[@]}" dpkg -i "$deb" >/dev/null || fail "dpkg could not install $deb"
fi
package_installed=yes
installed_files=$(dpkg -L tessmoor)
for path in /usr/bin/tessmoor /usr/bin/tessmoor-cli /usr/share/applications/io.github.tessmoor.Tessmoor.desktop \
            /usr/share/kio/servicemenus/io.github.tessmoor.Tessmoor.check.desktop \
            /usr/share/metainfo/io.github.tessmoor.Tessmoor.metainfo.xml /usr/share/icons/hicolor/scalable/apps/tessmoor.svg; do
  [ -f "$path" ] || fail "the installed package lacks $path"
done

step "starting the window program from the menu entry's command"
# Larger than anything else the program reads at start (libraries are mapped, not read), so
# that the bytes it has read show that it hashed the file.
sample=$scratch/downloaded-image.iso
sample_size=$((64 * 1024 * 1024))
head -c "$sample_size" /dev/urandom >"$sample"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/io.github.tessmoor.Tessmoor.desktop)
read -ra menu_command <<<"$exec_line"
for i in "${!menu_command[@]}"; do [ "${menu_command[$i]}" = "%f" ] && menu_command[$i]=$sample; done
resolved=$(command -v "${menu_command[0]}") || fail "the menu entry's program ${menu_command[0]} is not on the PATH"
[ "$resolved" = /usr/bin/tessmoor ] || fail "the menu entry starts $resolved, not the installed /usr/bin/tessmoor"
# Headless, and with a runtime folder of its own where the session provides none (as in CI).
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$scratch/runtime} QT_QPA_PLATFORM=offscreen "${menu_command[@]}" >"$scratch/window.log" 2>&1 &
app_pid=$!
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the window program ended at once: $(cat "$scratch/window.log")"
if [ -r "/proc/$app_pid/io" ]; then
  bytes_read=$(sed -n 's/^rchar: //p' "/proc/$app_pid/io")
  [ "$bytes_read" -ge "$sample_size" ] \
    || fail "the window program read $bytes_read bytes, less than the file it was given ($sample_size)"
else
  echo "package-tests: no /proc/PID/io here: not checked that the window program read the file"
fi
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 143 ] || fail "the window program ended with status $status instead of being stopped"
# Qt's offscreen platform notes size hints it cannot pass on; anything else is a fault.
if grep -v "propagateSizeHints" "$scratch/window.log" | grep -q .; then
  fail "the window program reported: $(cat "$scratch/window.log")"
fi

step "hashing a file with the installed console program"
expected_lines=$(printf 'MD5 (%s) = %s\nSHA1 (%s) = %s\nSHA256 (%s) = %s' \
  "$sample" "$(md5sum <"$sample" | cut -d' ' -f1)" "$sample" "$(sha1sum <"$sample" | cut -d' ' -f1)" \
  "$sample" "$(sha256sum <"$sample" | cut -d' ' -f1)")
[ "$(tessmoor-cli "$sample")" = "$expected_lines" ] || fail "the installed tessmoor-cli prints wrong checksums"
man -w tessmoor-cli >/dev/null 2>&1 || [ ! -f /usr/share/man/man1/tessmoor-cli.1.gz ] \
  || fail "man does not find the installed page of tessmoor-cli"

step "removing the package"
"${as_root[@]}" dpkg --purge tessmoor >/dev/null || fail "dpkg --purge tessmoor"
package_installed=""
! dpkg-query -W -f='${Status}' tessmoor 2>/dev/null | grep -q "install ok" || fail "tessmoor is still installed"
while IFS= read -r path; do
  [ -d "$path" ] && continue  # shared folders such as /usr/bin stay
  [ ! -e "$path" ] || fail "$path is left after the package was removed"
done <<<"$installed_files"
[ ! -e /usr/share/doc/tessmoor ] || fail "/usr/share/doc/tessmoor is left after the package was removed"

# --- The Windows portable ZIP -------------------------------------------------------------------
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  step "packing the Windows portable ZIP of the cross build in build/package-windows"
  windows=$root/build/package-windows
  quietly cmake -S . -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTESSMOOR_TESTS=OFF -DTESSMOOR_GUI=OFF
  quietly cmake --build "$windows" -j2
  rm -f "$windows"/Tessmoor-*.zip
  quietly cpack -G ZIP -B "$windows" --config "$windows/CPackConfig.cmake"
  zips=("$windows"/Tessmoor-*-windows-x64.zip)
  [ -f "${zips[0]}" ] || fail "cpack made no ZIP"
  content=$(unzip -Z1 "${zips[0]}" | sort | tr '\n' ' ')
  [ "$content" = "COPYING Tessmoor.ini tessmoor-cli.exe " ] \
    || fail "the ZIP should hold tessmoor-cli.exe, Tessmoor.ini and COPYING at its top, but holds: $content"
  unzip -l "${zips[0]}"
else
  echo "package-tests: no MinGW-w64 cross compiler: the Windows ZIP was not packed (scripts/windows-tests.sh installs it)"
fi

echo "package-tests: PASSED: install layout, desktop entry, AppStream data, manual pages, reproducible package, lintian, install, start, removal ($((SECONDS - started)) s)"
