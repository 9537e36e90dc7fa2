#!/usr/bin/env bash
# Runs the portable ZIP as a user would, where downloads land and a web page may have left files:
# unzips it into a folder whose name has blanks and non-ASCII letters and runs both programs
# under Wine from a downloads folder, with a downloaded file. Beside the programs and in the
# downloads folder (the current folder) lies a planted DLL under the name of each DLL that the
# programs import or name (scripts/planted-dll.c: it leaves a mark when loaded), and Wine is told
# to prefer such a DLL to its own. Wine traces what the programs load and look up (+file,
# +loaddll).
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
say() { echo "windows-zip-run: $*"; }
fail() {
  echo "windows-zip-run: FAILED: $*" >&2
  exit 1
}
failures=()
verdict() {  # verdict OK MESSAGE: reports a check's outcome; the run fails at the end if any failed
  if [ "$1" = 0 ]; then say "$2"; else echo "windows-zip-run: FAILED: $2" >&2; failures+=("$2"); fi
}

place=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$place"' EXIT
folder="$place/Tessmoor Prüfung – ÄÖÜ"
downloads="$place/Downloads"
marks="$place/marks"
mkdir -p "$folder" "$downloads" "$marks"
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

x86_64-w64-mingw32-gcc -shared -O2 -o "$place/planted.dll" "$scripts/planted-dll.c"
mapfile -t planted < <(python3 "$scripts/pe-check.py" plantable "${programs[@]}")
[ ${#planted[@]} -gt 0 ] || fail "the programs import no DLL to plant"
for dll in "${planted[@]}"; do
  cp "$place/planted.dll" "$folder/$dll"
  cp "$place/planted.dll" "$downloads/$dll"
done

# Wine has no KnownDLLs: told to prefer a planted DLL, it takes it also where its own DLLs import
# the name, where Windows uses the system's copy. A reference program that imports just the
# KnownDLLs that the programs import shows which names those are: Wine keeps its own DLL for
# them, and prefers the planted one for every other name.
mkdir "$place/reference"
libraries=$(python3 "$scripts/pe-check.py" reference "$place/reference/reference.c" "${programs[@]}")
# shellcheck disable=SC2086  # one -l option each
x86_64-w64-mingw32-gcc -o "$place/reference/reference.exe" "$place/reference/reference.c" $libraries
(cd "$downloads" && WINEDEBUG=+pid,+loaddll timeout 120 wine "$place/reference/reference.exe" \
   >/dev/null 2>"$place/reference.trace") || fail "the reference program did not run"
reference_pid=$(grep -m 1 'Loaded L".*reference.exe"' "$place/reference.trace" | cut -d: -f1)
mapfile -t wine_own < <(grep "^$reference_pid:" "$place/reference.trace" |
  sed -n 's/.*Loaded L"\(.*\)" at .*/\1/p' | sed 's/.*\\//' | tr '[:upper:]' '[:lower:]' | sort -u)
overrides=()
searched=()
for dll in "${planted[@]}"; do
  if [[ " ${wine_own[*]} " == *" ${dll,,} "* ]]; then
    say "planted $dll, which Wine loads for its own DLLs at every start: Wine keeps its own for it"
  else
    overrides+=("${dll%.*}")
    searched+=(--searched "$dll")
  fi
done
say "planted ${#planted[@]} DLLs beside the programs and in the current folder; Wine prefers ${#overrides[@]} of them: ${overrides[*]}"
override_list=$(IFS=,; echo "${overrides[*]}")
marks_windows=$(winepath -w "$marks" 2>/dev/null)

# --- The runs --------------------------------------------------------------------------------------
snapshot_folders() { (cd "$place" && find "$(basename "$folder")" Downloads -printf '%p %s %T@\n' | sort); }
# HKEY_CURRENT_USER\Software and HKEY_LOCAL_MACHINE\Software, as text, without the keys under
# Software\Wine: Wine's own state, which Wine itself updates (the mouse settings of a new
# desktop, for one), and which Windows does not have.
snapshot_registry() {
  local key out
  for key in 'HKCU\Software' 'HKLM\Software'; do
    out="$place/registry.reg"
    wine reg export "$key" 'Z:'"${out//\//\\}" /y >/dev/null 2>&1 || fail "cannot export $key"
    iconv -f UTF-16LE -t UTF-8 "$out" | tr -d '\r' |
      awk '/^\[/ { wine = ($0 ~ /^\[HKEY_[A-Z_]+\\Software\\Wine(\\|\])/) } !wine'
  done
  rm -f "$place/registry.reg"
}
# A key that every Windows has, and that Wine's file dialog creates, empty, when it first opens.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced' /f >/dev/null 2>&1 ||
  fail "cannot add the Explorer key that Windows has"
folders_before=$(snapshot_folders)
registry_before=$(snapshot_registry)

traced() {  # traced TRACE PROGRAM ARGUMENTS...: runs a program from the downloads folder, traced
  local trace=$1
  shift
  (cd "$downloads" && PLANTED_DLL_MARKS="$marks_windows" WINEDEBUG=+pid,+file,+loaddll \
     WINEDLLOVERRIDES="$override_list=n,b;mscoree,mshtml=" exec timeout 300 wine "$@" 2>"$trace")
}

expected=("$(md5sum <"$file" | cut -d' ' -f1)" "$(sha1sum <"$file" | cut -d' ' -f1)"
          "$(sha256sum <"$file" | cut -d' ' -f1)")
cli_lines=$(printf 'MD5 (%s) = %s\nSHA1 (%s) = %s\nSHA256 (%s) = %s' "$name" "${expected[0]}" \
  "$name" "${expected[1]}" "$name" "${expected[2]}")
status=0
cli_output=$(traced "$place/cli.trace" "$folder/tessmoor-cli.exe" "$name" </dev/null | tr -d '\r') || status=1
[ "$cli_output" = "$cli_lines" ] || status=1
verdict $status "tessmoor-cli.exe from \"$(basename "$folder")\" prints the right MD5, SHA-1 and SHA-256"

# Wine may replace its X window meanwhile, so each step looks the current one up.
current_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
press() {  # press WINDOW-NAME KEY...
  local window
  window=$(current_window "$1") || true
  [ -n "$window" ] || return 1
  xdotool windowfocus "$window" 2>/dev/null || true
  shift
  local status=0
  xdotool key --window "$window" "$@" 2>/dev/null || status=$?
  # A window that goes away half-way through a key (Alt+F4) would leave the key held down on the
  # display, and the next window would receive it at once.
  xdotool keyup Alt_L Control_L F4 2>/dev/null || true
  return $status
}
appears() {  # appears NAME SECONDS
  for _ in $(seq $((${2:-30} * 5))); do [ -n "$(current_window "$1")" ] && return 0; sleep 0.2; done
  return 1
}
goes() {  # goes NAME SECONDS
  for _ in $(seq $((${2:-30} * 5))); do [ -z "$(current_window "$1")" ] && return 0; sleep 0.2; done
  return 1
}
# Keys can arrive before a window takes them: each of these presses again until it has worked.
open_with() {  # open_with WINDOW-NAME NEW-WINDOW-NAME KEY...
  local window=$1 opened=$2
  shift 2
  for _ in $(seq 10); do
    press "$window" "$@" || true
    appears "$opened" 3 && return 0
  done
  return 1
}
close_with() {  # close_with WINDOW-NAME KEY...
  local window=$1
  shift
  for _ in $(seq 10); do
    press "$window" "$@" || true
    goes "$window" 3 && return 0
  done
  return 1
}

traced "$place/window.trace" "$folder/Tessmoor.exe" "$name" >/dev/null &
pid=$!
window_shown=0
appears '^Tessmoor$' 60 && window_shown=1
seen=""
found=0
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

  # Each control in turn: whatever a field holds goes to the clipboard; buttons copy nothing.
  for _ in $(seq 30); do
    printf '' | xclip -selection clipboard
    press '^Tessmoor$' Tab ctrl+a ctrl+c || true
    # The copy arrives when Wine gets to it, later on a busy machine; a button copies nothing.
    copied=""
    for _ in $(seq 20); do
      copied=$(xclip -o -selection clipboard 2>/dev/null || true)
      [ -n "$copied" ] && break
      sleep 0.1
    done
    seen+=" $copied"
    found=0
    for checksum in "${expected[@]}"; do [[ "$seen" == *"$checksum"* ]] && found=$((found + 1)); done
    [ "$found" -eq 3 ] && break
  done
fi
status=0
[ "$found" -eq 3 ] || status=1
verdict $status "Tessmoor.exe from \"$(basename "$folder")\" shows the right MD5, SHA-1 and SHA-256 (seen:${seen:- no window})"

for _ in $(seq 10); do
  [ -n "$(current_window '^Tessmoor$')" ] || break
  press '^Tessmoor$' alt+F4 || true
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null || break
done
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
status=0
if kill -0 "$pid" 2>/dev/null; then
  status=1
  kill "$pid" 2>/dev/null || true
fi
wait "$pid" 2>/dev/null || true
pid=""
verdict $status "Tessmoor.exe ended on Alt+F4"

# --- What the runs did -----------------------------------------------------------------------------
status=0
ran=""
for mark in "$marks"/*.ran; do
  [ -e "$mark" ] && ran+="$(iconv -f UTF-16LE -t UTF-8 "$mark") "
done
[ -z "$ran" ] || status=1
verdict $status "no planted DLL ran${ran:+; these did: $ran}"

status=0
python3 "$scripts/wine-trace-check.py" --program-folder "$folder" --current-folder "$downloads" \
  --file "$file" "${searched[@]}" --ignore "$marks" --dlls "$place/dlls.txt" "$place/cli.trace" "$place/window.trace" || status=1
verdict $status "the programs loaded DLLs from the system folder only and looked up no other files"
[ -z "${WINDOWS_DLL_LIST:-}" ] || cp "$place/dlls.txt" "$WINDOWS_DLL_LIST"

status=0
[ "$(snapshot_folders)" = "$folders_before" ] || status=1
verdict $status "the runs wrote nothing into the program's folder or the downloads folder"
registry_after=$(snapshot_registry)
status=0
if [ "$registry_after" != "$registry_before" ]; then
  diff <(echo "$registry_before") <(echo "$registry_after") >&2 || true
  status=1
fi
verdict $status "the runs wrote nothing into the registry"

[ ${#failures[@]} -eq 0 ] || fail "${#failures[@]} of the checks"
