#!/usr/bin/env bash
# Makes a static Qt 6.4.2 for Windows x86-64 ready for the cross build and prints its prefix.
#
# The prefix is a cache outside the clone, reused by later runs:
#   ${TESSMOOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessmoor}/qt-6.4.2-windows-x64
# It is filled from the prebuilt archive qt-6.4.2-windows-x64-mingw-static.tar.xz when that is
# found (TESSMOOR_QT_WINDOWS_ARCHIVE_DIR, else ../shared/qt-windows beside the clone) and its
# SHA-256 matches the one in scripts/qt-windows/; otherwise Qt is built from Debian's source
# package with the recipe in scripts/qt-windows/, which takes about an hour on two cores.
# Nothing outside the cache changes: apt-get source runs with a private sources folder. The paths
# of the machine that built Qt are taken out of its libraries (qt-windows/scrub-build-paths.py),
# so that none of them reaches a program.
# Messages go to standard error; the only line on standard output is the prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
recipe=$PWD/scripts/qt-windows
archive_name=qt-6.4.2-windows-x64-mingw-static.tar.xz
archive_dir=${TESSMOOR_QT_WINDOWS_ARCHIVE_DIR:-$PWD/../shared/qt-windows}
cache=${TESSMOOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessmoor}
prefix=$cache/qt-6.4.2-windows-x64
expected=$(cut -d' ' -f1 "$recipe/$archive_name.sha256")
# Where the archive's Qt was built: its messages name its source files there.
archive_source_root=/tmp/qtwin/qtbase-everywhere-src-6.4.2
stamp=$prefix/.tessmoor-ready  # written last: a prefix without it is incomplete
ready_mark="build paths taken out"

say() { echo "qt-windows: $*" >&2; }

if [ -f "$stamp" ] && grep -qF "$ready_mark" "$stamp"; then
  say "ready in $prefix ($(cat "$stamp"))"
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
# Unpacked or built beside the prefix, then renamed: an interrupted run leaves no half prefix.
staging=$(mktemp -d "$cache/qt-6.4.2-windows-x64.partial.XXXXXX")
trap 'rm -rf "$staging"' EXIT

from_archive() {
  local archive=$archive_dir/$archive_name actual
  [ -f "$archive" ] || { say "no prebuilt archive at $archive"; return 1; }
  actual=$(sha256sum "$archive" | cut -d' ' -f1)
  if [ "$actual" != "$expected" ]; then
    say "$archive has SHA-256 $actual, expected $expected: not used"
    return 1
  fi
  say "unpacking $archive (SHA-256 matches)"
  tar -xJf "$archive" -C "$staging"
  python3 "$recipe/scrub-build-paths.py" "$staging" "$archive_source_root"
  echo "archive $expected, $ready_mark" >"$staging/.tessmoor-ready"
}

from_source() {
  say "building Qt for Windows from Debian's source package qt6-base: this takes about an hour on two cores"
  source scripts/packages.sh
  scripts/install-packages.sh "${QT_WINDOWS_BUILD_PACKAGES[@]}" >&2
  local work=$cache/qt-6.4.2-source apt
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/sources.list.d/bookworm-source.list"
  apt=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources.list.d"
       -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User=root)
  apt-get "${apt[@]}" -qq update >&2
  # The revision of the installed host Qt when the mirror still has it, else bookworm's own: the
  # host tools and the sources must both be 6.4.2.
  local host_version wanted=qt6-base
  host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  [[ "$host_version" == 6.4.2+* ]] || { say "the host Qt is $host_version, not 6.4.2"; return 1; }
  if apt-cache "${apt[@]}" showsrc qt6-base | grep -qxF "Version: $host_version"; then
    wanted=qt6-base=$host_version
  fi
  say "downloading the source package $wanted"
  (cd "$work" && apt-get "${apt[@]}" -qq source --download-only "$wanted" >&2)
  [[ "$(ls "$work"/qt6-base_*.dsc)" == *_6.4.2+* ]] || { say "the source package is not 6.4.2"; return 1; }

  local source=$work/qtbase
  rm -rf "$source" "$work/debian"
  mkdir -p "$source"
  tar -xf "$work"/qt6-base_*.orig.tar.* -C "$source" --strip-components=1
  tar -xf "$work"/qt6-base_*.debian.tar.* -C "$work"
  local patch
  for patch in "$work"/debian/patches/cve-2023-*; do
    say "applying Debian's $(basename "$patch")"
    patch -d "$source" -p1 --quiet <"$patch"
  done
  patch -d "$source" -p1 --quiet <"$recipe/qtbase-6.4.2-windows-static.patch"
  "$recipe/build-qt.sh" "$source" "$work/build" "$staging" >&2
  python3 "$recipe/scrub-build-paths.py" "$staging" "$source"
  echo "built from $(basename "$work"/qt6-base_*.dsc .dsc), $ready_mark" >"$staging/.tessmoor-ready"
}

from_archive || from_source
[ -f "$staging/lib/cmake/Qt6/qt.toolchain.cmake" ] || { say "no Qt toolchain file in $staging"; exit 1; }
rm -rf "$prefix"
mv "$staging" "$prefix"
say "ready in $prefix"
echo "$prefix"
