#!/usr/bin/env bash
# Runs the README's Windows command that checks a download with SHA256SUMS, as a user types it:
# in Wine's cmd (a batch file holding the README's line), in a downloads folder as Explorer's
# "Extract All" leaves it, with the ZIP unpacked into a folder named after it, the ZIP and a
# SHA256SUMS that lists it and the other packages of a release. Checks what the README says:
#   - the command finds tessmoor-cli.exe and prints "ZIP: OK", exit status 0;
#   - a download saved as "... (1).zip" is not checked: no file was verified, exit status 1;
#     --compare with its line's checksum says "match".
#
#   windows-verify-run.sh ZIP
# Needs WINEPREFIX with a running Wine server (scripts/windows-tests.sh sets it). PowerShell is
# not part of Wine: its form of the command is not run here.
set -euo pipefail
zip=$(realpath "$1")
readme=$(cd "$(dirname "$0")/.." && pwd)/README.md
say() { echo "windows-verify-run: $*"; }
fail() {
  echo "windows-verify-run: FAILED: $*" >&2
  exit 1
}

# The README's line for a portable folder: in a bat block, starting with the folder.
command=$(awk '/^```bat$/ { bat = 1; next } /^```/ { bat = 0 } bat && /^\.\\.*tessmoor-cli\.exe .*SHA256SUMS/ { print; exit }' "$readme")
[ -n "$command" ] || fail "README.md gives no command in a bat block that runs .\\...\\tessmoor-cli.exe on SHA256SUMS"
say "the README's command: $command"

place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
downloads=$place/Downloads
name=$(basename "$zip")
mkdir -p "$downloads/${name%.zip}"
cp "$zip" "$downloads/"
unzip -q "$zip" -d "$downloads/${name%.zip}"
checksum=$(sha256sum <"$zip" | cut -d' ' -f1)
{
  echo "$checksum  $name"
  echo "$(printf 'not there' | sha256sum | cut -d' ' -f1)  ${name%-windows-x64.zip}-windows-x64.msi"
  echo "$(printf 'not there either' | sha256sum | cut -d' ' -f1)  tessmoor_${name#Tessmoor-}.deb"
} >"$downloads/SHA256SUMS"

run_in_cmd() {  # run_in_cmd LINE: prints what the line prints in cmd; returns its exit status
  printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$1" >"$place/verify.bat"
  (cd "$downloads" && timeout 120 wine cmd /c "$(winepath -w "$place/verify.bat")" </dev/null 2>&1 | tr -d '\r')
}

status=0
output=$(run_in_cmd "$command") || status=$?
[ "$status" = 0 ] && [ "$output" = "$name: OK" ] ||
  fail "in the downloads folder the README's command printed \"$output\" (exit status $status), not \"$name: OK\""
say "the README's command checks $name in the downloads folder: OK"

renamed="${name%.zip} (1).zip"
mv "$downloads/$name" "$downloads/$renamed"
status=0
output=$(run_in_cmd "$command") || status=$?
[ "$status" = 1 ] && [[ "$output" == *"SHA256SUMS"*"no file was verified"* ]] ||
  fail "with only \"$renamed\" the command printed \"$output\" (exit status $status)"
compare="${command%% *} --compare $checksum \"$renamed\""
status=0
output=$(run_in_cmd "$compare") || status=$?
[ "$status" = 0 ] && [ "$output" = "SHA256 ($renamed): match" ] ||
  fail "$compare printed \"$output\" (exit status $status)"
say "a download saved as \"$renamed\" is left unchecked (\"no file was verified\", exit status 1); --compare matches it"
