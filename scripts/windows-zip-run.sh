#!/usr/bin/env bash
# Runs the portable ZIP as a user would: unzips it into a folder whose name has blanks and
# non-ASCII letters, starts Tessmoor.exe under Wine with a file beside it, reads the three
# checksum fields through the clipboard (Tab from field to field, Ctrl+A, Ctrl+C) and checks them
# against sha256sum & co, closes the window with Alt+F4, and checks that nothing was written into
# the folder or the registry.
#   windows-zip-run.sh ZIP
# Needs WINEPREFIX with a running Wine server and DISPLAY (scripts/windows-tests.sh sets both).
set -euo pipefail
zip=$(realpath "$1")
fail() {
  echo "windows-zip-run: FAILED: $*" >&2
  exit 1
}

place=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$place"' EXIT
folder="$place/Tessmoor Prüfung – ÄÖÜ"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
[ -f "$folder/Tessmoor.exe" ] || fail "no Tessmoor.exe at the top of the ZIP"
head -c 1048583 /dev/urandom >"$folder/Größe und Blanks.iso"
file="$folder/Größe und Blanks.iso"

snapshot_folder() { (cd "$folder" && find . -printf '%p %s %T@\n' | sort); }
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
folder_before=$(snapshot_folder)
registry_before=$(snapshot_registry)

wine "$folder/Tessmoor.exe" "$file" >/dev/null 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tessmoor$' | head -n 1) ||
  fail "no window named Tessmoor appeared"

expected=("$(md5sum <"$file" | cut -d' ' -f1)" "$(sha1sum <"$file" | cut -d' ' -f1)"
          "$(sha256sum <"$file" | cut -d' ' -f1)")
# Each control in turn: whatever a field holds goes to the clipboard; buttons copy nothing.
seen=""
# Wine may replace its X window meanwhile, so each step looks the current one up.
current_window() { xdotool search --onlyvisible --name '^Tessmoor$' 2>/dev/null | head -n 1; }
for _ in $(seq 30); do
  window=$(current_window) || true
  xdotool windowfocus "$window" 2>/dev/null || true
  printf '' | xclip -selection clipboard
  xdotool key --window "$window" Tab ctrl+a ctrl+c 2>/dev/null || true
  sleep 0.2
  seen+=" $(xclip -o -selection clipboard 2>/dev/null || true)"
  found=0
  for checksum in "${expected[@]}"; do [[ "$seen" == *"$checksum"* ]] && found=$((found + 1)); done
  [ "$found" -eq 3 ] && break
done
[ "$found" -eq 3 ] || fail "the window did not show the file's MD5, SHA-1 and SHA-256 (seen:$seen)"
echo "windows-zip-run: Tessmoor.exe from \"$(basename "$folder")\" shows the right MD5, SHA-1 and SHA-256"

for _ in $(seq 10); do
  window=$(current_window) || true
  [ -n "$window" ] || break
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool key --window "$window" alt+F4 2>/dev/null || true
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null || break
done
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Tessmoor.exe did not end on Alt+F4"
pid=""

[ "$(snapshot_folder)" = "$folder_before" ] || fail "the run wrote into the program's folder"
registry_after=$(snapshot_registry)
if [ "$registry_after" != "$registry_before" ]; then
  diff <(echo "$registry_before") <(echo "$registry_after") >&2 || true
  fail "the run wrote into the registry"
fi
echo "windows-zip-run: the run wrote nothing into its folder or the registry"
