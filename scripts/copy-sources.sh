#!/usr/bin/env bash
# Copies the sources as a clone holds them into another folder, with every file dated
# 2001-02-03 04:05:06, for a second build that must give the same bytes:
#   copy-sources.sh FOLDER
# In a clone: the files that git tracks, as they are in the work tree (changes not yet committed
# included); outside one: every file but build/.
set -euo pipefail
cd "$(dirname "$0")/.."
destination=$1
mkdir -p "$destination"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z | while IFS= read -r -d '' path; do [ -e "$path" ] && printf '%s\0' "$path"; done |
    tar --null --files-from=- -cf - | tar -xf - -C "$destination"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$destination"
fi
find "$destination" -exec touch -h -d '2001-02-03 04:05:06' {} +
