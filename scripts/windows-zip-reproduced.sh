#!/usr/bin/env bash
# Checks that the portable ZIP is reproducible: builds it once more with scripts/windows-zip.sh
# from a copy of the sources at another path, whose files carry other modification times, and
# compares the two byte for byte. Names each file of the ZIP that differs.
#   windows-zip-reproduced.sh ZIP
# The copy holds the files that git tracks, as they are in the work tree (changes not yet
# committed included), or, outside a clone, every file but build/; only the two programs are
# built there. SOURCE_DATE_EPOCH is the same for both builds (scripts/source-date-epoch.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
zip=$(realpath "$1")
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH
fail() {
  echo "windows-zip-reproduced: FAILED: $*" >&2
  exit 1
}

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
sources=$copy/elsewhere/tessmoor
mkdir -p "$sources"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z | while IFS= read -r -d '' path; do [ -e "$path" ] && printf '%s\0' "$path"; done |
    tar --null --files-from=- -cf - | tar -xf - -C "$sources"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$sources"
fi
find "$sources" -exec touch -h -d '2001-02-03 04:05:06' {} +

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
  exit 0
fi
diff <(unzip -Zv "$zip" | grep -vE '^(Archive|  There is no zipfile comment)') \
     <(unzip -Zv "$second" | grep -vE '^(Archive|  There is no zipfile comment)') >&2 || true
for file in $(cd "$copy/first" && find . -type f | sort); do
  cmp -s "$copy/first/$file" "$copy/second/$file" ||
    echo "windows-zip-reproduced: ${file#./} differs in $(cmp -l "$copy/first/$file" "$copy/second/$file" 2>/dev/null | wc -l) bytes" >&2
done
fail "the ZIP built at $sources differs from $zip"
