#!/usr/bin/env bash
# Runs the portable ZIP as a user would, where downloads land and a web page may have left files:
# unzips it into a folder whose name has blanks and non-ASCII letters and runs both programs
# under Wine from a downloads folder, with a downloaded file. Beside the programs and in the
# downloads folder (the current folder) lies a planted DLL (scripts/planted-dll.c: it leaves a
# mark when loaded) under the name of each DLL that the programs import or name, and of every DLL
# in Wine's system folder that Windows would look for in a program's folder (all but its
# KnownDLLs): Wine's own DLLs load some of those later by searches of their own. Wine is told to
# prefer such a DLL to its own. Wine traces what the programs load and look up (+file, +loaddll).
#
# tessmoor-cli.exe prints the file's checksums. Tessmoor.exe is started with the file, its file
# dialog and its About window are opened and closed, its three checksum fields are read through
# the clipboard (Tab from field to field, Ctrl+A, Ctrl+C), and Alt+F4 closes it. Then each of
# these is checked and reported on its own:
#   - both programs show the file's MD5, SHA-1 and SHA-256 as md5sum & co compute them;
#   - no planted DLL ran, and the programs import only KnownDLLs before they run;
#   - every DLL came from the system folder, and nothing was looked up beside the programs or in
#     the current folder but the programs, Tessmoor.ini and the file, nor outside the system's
#     folders and the user's profile (scripts/wine-trace-check.py);
#   - nothing was written into the folders or the registry.
#
#   windows-zip-run.sh ZIP
# Needs WINEPREFIX with a running Wine server, DISPLAY (scripts/windows-tests.sh sets both) and
# MinGW-w64. WINDOWS_DLL_LIST=FILE keeps the list of every DLL loaded, and from where.
set -euo pipefail
zip=$(realpath "$1")
scripts=$(cd "$(dirname "$0")" && pwd)
source "$scripts/wine-runs.sh"

place=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$place"' EXIT
folder="$place/Tessmoor Prüfung – ÄÖÜ"
downloads="$place/Downloads"
mkdir -p "$folder" "$downloads"
unzip -q "$zip" -d "$folder"
[ -f "$folder/Tessmoor.exe" ] && [ -f "$folder/tessmoor-cli.exe" ] || fail "no Tessmoor.exe and tessmoor-cli.exe at the top of the ZIP"
name="Größe und Blanks.iso"
file="$downloads/$name"
head -c 1048583 /dev/urandom >"$file"
programs=("$folder/Tessmoor.exe" "$folder/tessmoor-cli.exe")

# --- The planted DLLs ------------------------------------------------------------------------------
status=0
python3 "$scripts/pe-check.py" searched-imports "${programs[@]}" || status=1
verdict $status "the programs import only KnownDLLs and API sets before they run"

source "$scripts/planted-dlls.sh"
choose_planted_dlls "$place/planting" "${programs[@]}" > >(sed 's/^/windows-zip-run: /') ||
  fail "the reference program did not run, or the programs import no DLL"
plant_dlls "$folder" "$downloads"
marks_windows=$(winepath -w "$PLANTED_MARKS" 2>/dev/null)

# --- The runs --------------------------------------------------------------------------------------
snapshot_folders() { (cd "$place" && find "$(basename "$folder")" Downloads -printf '%p %s %T@\n' | sort); }
# A key that every Windows has, and that Wine's file dialog creates, empty, when it first opens.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced' /f >/dev/null 2>&1 ||
  fail "cannot add the Explorer key that Windows has"
folders_before=$(snapshot_folders)
registry_before=$(registry_text "$place/registry.reg") || fail "cannot export the registry"

traced() {  # traced TRACE PROGRAM ARGUMENTS...: runs a program from the downloads folder, traced
  local trace=$1
  shift
  (cd "$downloads" && PLANTED_DLL_MARKS="$marks_windows" WINEDEBUG=+pid,+file,+loaddll \
     WINEDLLOVERRIDES="$PLANTED_OVERRIDE;mscoree,mshtml=" exec timeout 300 wine "$@" 2>"$trace")
}

expected=("$(md5sum <"$file" | cut -d' ' -f1)" "$(sha1sum <"$file" | cut -d' ' -f1)"
          "$(sha256sum <"$file" | cut -d' ' -f1)")
cli_lines=$(printf 'MD5 (%s) = %s\nSHA1 (%s) = %s\nSHA256 (%s) = %s' "$name" "${expected[0]}" \
  "$name" "${expected[1]}" "$name" "${expected[2]}")
status=0
cli_output=$(traced "$place/cli.trace" "$folder/tessmoor-cli.exe" "$name" </dev/null | tr -d '\r') || status=1
[ "$cli_output" = "$cli_lines" ] || status=1
verdict $status "tessmoor-cli.exe from \"$(basename "$folder")\" prints the right MD5, SHA-1 and SHA-256"

traced "$place/window.trace" "$folder/Tessmoor.exe" "$name" >/dev/null &
pid=$!
window_shown=0
appears '^Tessmoor$' 60 && window_shown=1
seen=""
shown=0
if [ "$window_shown" = 1 ]; then
  # The path field has the focus: Enter opens the file dialog; Escape closes it.
  status=0
  open_with '^Tessmoor$' '^Select file' Return && close_with '^Select file' Escape || status=1
  verdict $status "Tessmoor.exe opened and closed its file dialog"
  # Back in the path field (once Wine has given the window the focus again), the fifth Tab
  # reaches the About button. The About window takes a moment to be shown the first time.
  sleep 1
  status=0
  press '^Tessmoor$' Tab Tab Tab Tab Tab Return && appears '^About Tessmoor$' 30 &&
    close_with '^About Tessmoor$' alt+F4 || status=1
  verdict $status "Tessmoor.exe opened and closed its About window"

  seen=$(shown_checksums '^Tessmoor$' "${expected[@]}") && shown=1
fi
status=0
[ "$shown" = 1 ] || status=1
verdict $status "Tessmoor.exe from \"$(basename "$folder")\" shows the right MD5, SHA-1 and SHA-256 (seen:${seen:- no window})"

status=0
closed_on_alt_f4 '^Tessmoor$' "$pid" || status=1
pid=""
verdict $status "Tessmoor.exe ended on Alt+F4"

# --- What the runs did -----------------------------------------------------------------------------
status=0
ran=$(planted_dlls_that_ran | tr '\n' ' ')
[ -z "$ran" ] || status=1
verdict $status "no planted DLL ran${ran:+; these did: $ran}"

status=0
python3 "$scripts/wine-trace-check.py" --program-folder "$folder" --current-folder "$downloads" \
  --file "$file" "${PLANTED_SEARCHED[@]}" --planted "$PLANTED_PREFERRED" --ignore "$PLANTED_MARKS" --dlls "$place/dlls.txt" "$place/cli.trace" "$place/window.trace" || status=1
verdict $status "the programs loaded DLLs from the system folder only and looked up no other files"
[ -z "${WINDOWS_DLL_LIST:-}" ] || cp "$place/dlls.txt" "$WINDOWS_DLL_LIST"

status=0
[ "$(snapshot_folders)" = "$folders_before" ] || status=1
verdict $status "the runs wrote nothing into the program's folder or the downloads folder"
registry_after=$(registry_text "$place/registry.reg") || fail "cannot export the registry"
status=0
if [ "$registry_after" != "$registry_before" ]; then
  diff <(echo "$registry_before") <(echo "$registry_after") >&2 || true
  status=1
fi
verdict $status "the runs wrote nothing into the registry"

[ ${#failures[@]} -eq 0 ] || fail "${#failures[@]} of the checks"
