#!/usr/bin/env bash
# Builds the release packages and their checksums into build/release/:
#   Tessmoor-<version>-windows-x64.msi   the Windows installer (scripts/windows-msi.sh)
#   Tessmoor-<version>-windows-x64.zip   the portable Windows folder (scripts/windows-zip.sh)
#   tessmoor_<version>_amd64.deb         the Debian package (cpack's DEB generator)
#   SHA256SUMS                           their SHA-256, written by tessmoor-cli --sha256
#   winget/Tessmoor.Tessmoor/<version>/  the winget manifest of the installer
#                                        (scripts/winget-manifest.py), with its SHA-256
# and checks SHA256SUMS with tessmoor-cli -c and with sha256sum -c, and the manifest's checksum.
#
# The packages are reproducible: the same commit gives the same bytes wherever and whenever it is
# built with Debian 12's tools, since SOURCE_DATE_EPOCH is the time of the last commit
# (scripts/source-date-epoch.sh) and no path of the build reaches them. On a fresh Debian machine
# it installs what it needs, like the other scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" dpkg-dev "${WINDOWS_PACKAGES[@]}" "${MSI_PACKAGES[@]}"
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH
say() { echo "release: $*" >&2; }

say "the Windows ZIP and installer"
zip=$(scripts/windows-zip.sh)
msi=$(scripts/windows-msi.sh "$zip")

say "the Debian package"
linux=build/release-linux
cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTESSMOOR_TESTS=OFF >/dev/null
cmake --build "$linux" >&2
rm -f "$linux"/tessmoor_*.deb
cpack -G DEB -B "$linux" --config "$linux/CPackConfig.cmake" >/dev/null
debs=("$linux"/tessmoor_*_amd64.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || { say "cpack made no single .deb"; exit 1; }

release=build/release
rm -rf "$release"
mkdir -p "$release"
cp "$msi" "$zip" "${debs[0]}" "$release/"
cli=$PWD/$linux/cli/tessmoor-cli
(
  cd "$release"
  packages=(*.msi *.zip *.deb)
  "$cli" --sha256 "${packages[@]}" >SHA256SUMS
  "$cli" -c SHA256SUMS >&2
  sha256sum -c SHA256SUMS >&2
)
python3 scripts/winget-manifest.py "$release/$(basename "$msi")" "$release/winget" >/dev/null
python3 scripts/winget-manifest.py check "$release/$(basename "$msi")" "$release/winget" >&2
say "in $release:"
cat "$release/SHA256SUMS"
