#!/usr/bin/env bash
# The program's command line is the file to check and nothing else: Qt takes none of its own
# options from it. Started as `PROGRAM -qwindowtitle Spoofed` in a folder that holds a file named
# "-qwindowtitle", the program must title its window "Tessmoor" (Qt would title it "Spoofed").
#   qt-options.sh COMMAND...     e.g. qt-options.sh wine .../Tessmoor.exe
# Needs an X server in DISPLAY and xdotool; under Wine also WINEPREFIX (scripts/windows-tests.sh
# sets all of them for CTest).
set -euo pipefail
command -v xdotool >/dev/null || { echo "qt-options: xdotool is not installed"; exit 1; }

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

# Closed as a user would, with the keyboard on the focused window, else ended. Keys sent to the
# window alone (xdotool key --window) would leave Wine holding Alt and F4 down once the program
# has ended on them, and the next program started in the prefix would close at once.
for _ in $(seq 20); do
  kill -0 "$pid" 2>/dev/null || break
  xdotool windowfocus --sync "$window" 2>/dev/null && xdotool key alt+F4 2>/dev/null || true
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

[ "$title" = Tessmoor ] || { echo "qt-options: FAILED: Qt took -qwindowtitle from the command line"; exit 1; }
