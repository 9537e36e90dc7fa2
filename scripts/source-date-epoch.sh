#!/usr/bin/env bash
# Prints the time of the sources in seconds since 1970, for SOURCE_DATE_EPOCH: the one already set;
# else the time of the last commit, in a clone; else, in a copy without git, the date of the
# newest entry of packaging/linux/changelog (the release that the sources are).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git log -1 --format=%ct
else
  date -d "$(sed -n 's/^ -- .*>  //p' packaging/linux/changelog | head -n 1)" +%s
fi
