#!/usr/bin/env bash
# Builds the per-user Windows installer from the portable ZIP of scripts/windows-zip.sh, with
# Debian's wixl, and prints its path:
#   windows-msi.sh [--version VERSION] [--texts INI] [--output MSI] ZIP
#     -> Tessmoor-<version>-windows-x64.msi beside the ZIP
# It installs the ZIP's files (the same programs, Tessmoor.ini and licences) into
# %LOCALAPPDATA%\Programs\Tessmoor with a Start menu entry and "Check with Tessmoor" in Explorer's
# menu (scripts/windows-msi.py says what it writes). --texts ships that file as Tessmoor.ini
# instead of the ZIP's, and takes the menu entry's text from it; --version gives another product
# version than the ZIP's name (the tests install an older one before it).
#
# The same sources give the same MSI, byte for byte: the codes are derived from names, the files
# are dated SOURCE_DATE_EPOCH (the time of the last commit, scripts/source-date-epoch.sh) before
# wixl packs them, and the package code and the times that wixl writes at random and from the
# clock are replaced (msibuild -s, then scripts/windows-msi.py stamp with Debian's python3-olefile).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
version="" texts="" output=""
while [ $# -gt 1 ]; do
  case $1 in
    --version) version=$2 ;;
    --texts) texts=$(realpath "$2") ;;
    --output) output=$(realpath -m "$2") ;;
    *) break ;;
  esac
  shift 2
done
[ $# -eq 1 ] || { sed -n '2,6p' "$0" >&2; exit 2; }
zip=$(realpath "$1")
source scripts/packages.sh
scripts/install-packages.sh "${MSI_PACKAGES[@]}" >&2
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH

name=$(basename "$zip" .zip)                        # Tessmoor-1.1.0-windows-x64
version=${version:-$(echo "$name" | sed -n 's/^Tessmoor-\([0-9.]*\)-windows-x64$/\1/p')}
[ -n "$version" ] || { echo "windows-msi: no version in the name of $zip" >&2; exit 1; }
output=${output:-$(dirname "$zip")/Tessmoor-$version-windows-x64.msi}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
unzip -q "$zip" -d "$work/files"
[ -z "$texts" ] || cp "$texts" "$work/files/Tessmoor.ini"
cp resources/icons/Tessmoor.ico "$work/"
# The cabinet in the MSI keeps each file's modification time.
find "$work" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

python3 scripts/windows-msi.py source "$version" "$work/files" "$work/Tessmoor.ico" "$work/Tessmoor.wxs"
(
  cd "$work"
  # wixl names the files relative to the source; no path of this machine goes in.
  wixl --arch x64 --output Tessmoor.msi Tessmoor.wxs
  msibuild Tessmoor.msi -s "Tessmoor $version" "Tessmoor developers" "x64;1033" \
    "$(python3 "$root/scripts/windows-msi.py" package-code Tessmoor.wxs)"
  # The system's Python, which has Debian's python3-olefile.
  /usr/bin/python3 "$root/scripts/windows-msi.py" stamp Tessmoor.msi
)
mv "$work/Tessmoor.msi" "$output"
echo "$output"
