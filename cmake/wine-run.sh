#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# CMake's emulator for the Windows cross build, so CTest runs the .exe files.
set -uo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: their installers would wait for a click on a machine without a display.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# A Qt Test program's console output does not come through Wine: such a program is given
# `-o FILE,txt`, and FILE is shown here once it has ended.
log=""
previous=""
for argument in "$@"; do
  [ "$previous" = "-o" ] && [[ "$argument" == *,txt ]] && log=${argument%,txt}
  previous=$argument
done
[ -n "$log" ] && rm -f "$log"

# The first program of a Wine session starts Wine's background services, which inherit its
# standard output and error and keep them open after it ends: CTest would wait for them until its
# timeout. The program therefore writes into files, which are passed on when it has ended.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
wine "$@" >"$output" 2>"$errors"
status=$?
cat "$output"
[ -n "$log" ] && [ -f "$log" ] && cat "$log"
cat "$errors" >&2
exit $status
