#!/usr/bin/env bash
# Checks that the portable ZIP, and the installer made of it, are reproducible: builds them once
# more with scripts/windows-zip.sh and scripts/windows-msi.sh from a copy of the sources at another
# path, whose files carry other modification times (scripts/copy-sources.sh), and compares each
# pair byte for byte. Names each file of the ZIP that differs (and the installer's tables and
# summary information), and fails too when the programs carry a time stamp.
#   windows-zip-reproduced.sh ZIP [MSI]
# Only the two programs are built in the copy. SOURCE_DATE_EPOCH is the same for both builds
# (scripts/source-date-epoch.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
zip=$(realpath "$1")
msi=${2:+$(realpath "$2")}
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH
fail() {
  echo "windows-zip-reproduced: FAILED: $*" >&2
  exit 1
}

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
sources=$copy/elsewhere/tessmoor
scripts/copy-sources.sh "$sources"

log=$copy/build.log
second=$("$sources/scripts/windows-zip.sh" 2>"$log") || { cat "$log" >&2; fail "the second build made no ZIP"; }
second=$sources/$second
mkdir "$copy/first" "$copy/second"
unzip -q "$zip" -d "$copy/first"
unzip -q "$second" -d "$copy/second"
stamps=0
python3 scripts/pe-check.py time-stamp "$copy/first"/*.exe || stamps=1
if cmp -s "$zip" "$second"; then
  echo "windows-zip-reproduced: built again at $sources from files dated 2001: the same bytes, SHA-256 $(sha256sum <"$zip" | cut -d' ' -f1)"
  [ "$stamps" = 0 ] || fail "the programs carry a time stamp"
  [ -n "$msi" ] || exit 0
  second_msi=$("$sources/scripts/windows-msi.sh" --output "$copy/second.msi" "$second" 2>"$log") ||
    { cat "$log" >&2; fail "the second build made no MSI"; }
  if cmp -s "$msi" "$second_msi"; then
    echo "windows-zip-reproduced: the MSI built again there: the same bytes, SHA-256 $(sha256sum <"$msi" | cut -d' ' -f1)"
    exit 0
  fi
  diff <(msiinfo suminfo "$msi") <(msiinfo suminfo "$second_msi") >&2 || true
  for table in $(msiinfo tables "$msi"); do
    cmp -s <(msiinfo export "$msi" "$table") <(msiinfo export "$second_msi" "$table") ||
      echo "windows-zip-reproduced: the table $table differs" >&2
  done
  fail "the MSI built at $sources differs from $msi"
fi
diff <(unzip -Zv "$zip" | grep -vE '^(Archive|  There is no zipfile comment)') \
     <(unzip -Zv "$second" | grep -vE '^(Archive|  There is no zipfile comment)') >&2 || true
for file in $(cd "$copy/first" && find . -type f | sort); do
  cmp -s "$copy/first/$file" "$copy/second/$file" ||
    echo "windows-zip-reproduced: ${file#./} differs in $(cmp -l "$copy/first/$file" "$copy/second/$file" 2>/dev/null | wc -l) bytes" >&2
done
fail "the ZIP built at $sources differs from $zip"
