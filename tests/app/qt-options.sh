#!/usr/bin/env bash
# The program's command line is the file to check and nothing else: Qt takes none of its own
# options from it. Started as `PROGRAM -qwindowtitle Spoofed` in a folder that holds a file named
# "-qwindowtitle", the program must title its window "Tessmoor" (Qt would title it "Spoofed").
#   qt-options.sh COMMAND...     e.g. qt-options.sh wine .../Tessmoor.exe
# Needs an X server in DISPLAY and xdotool; under Wine also WINEPREFIX (scripts/windows-tests.sh
# sets all of them for CTest).
set -euo pipefail
command -v xdotool >/dev/null || { echo "qt-options: xdotool is not installed"; exit 1; }
source "$(dirname "$0")/../../scripts/wine-runs.sh"  # closed_on_alt_f4

place=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$place"
}
trap cleanup EXIT
cd "$place"
printf abc >./-qwindowtitle

"$@" -qwindowtitle Spoofed >/dev/null 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^(Tessmoor|Spoofed)$' | head -n 1) || {
  echo "qt-options: FAILED: no window appeared"
  exit 1
}
title=$(xdotool getwindowname "$window")
echo "qt-options: the window is titled \"$title\""

# Closed as a user would, else ended.
closed_on_alt_f4 '^(Tessmoor|Spoofed)$' "$pid" || true
pid=""

[ "$title" = Tessmoor ] || { echo "qt-options: FAILED: Qt took -qwindowtitle from the command line"; exit 1; }
