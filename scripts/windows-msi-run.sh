#!/usr/bin/env bash
# Installs the Windows installer under Wine as a user would, from a downloads folder, in a Wine
# prefix made afresh for it, and checks what it does:
#   windows-msi-run.sh ZIP MSI OLDER-MSI
# ZIP is the portable ZIP that MSI was made of; OLDER-MSI the same files as an older version,
# made with the German texts (scripts/windows-msi.sh --version 1.0.0 --texts docs/Tessmoor.de.ini).
#
# The downloads folder (the current folder of every step) holds both installers, SHA256SUMS, a
# downloaded file whose name has blanks and non-ASCII letters, and planted DLLs
# (scripts/planted-dlls.sh), which Wine is told to prefer to its own. Each check is reported:
#   1. msiexec /i OLDER-MSI /qn with CHECKMENUTEXT given installs it, and the menu entry has
#      that text;
#   2. msiexec /i MSI /qn replaces it in place: one Tessmoor in the installed programs list, with
#      its name, version, publisher, icon and size, which the older one cannot replace again; the ZIP's files in
#      %LOCALAPPDATA%\Programs\Tessmoor, the Start menu entry, the menu entry of every file with the
#      text of the MSI's Tessmoor.ini, the command "...\Tessmoor.exe" "%1", and the "Open with"
#      entry;
#   3. the menu entry's command, as the registry gives it, run on the downloaded file
#      (scripts/shell-command.c), opens the window with the file's MD5, SHA-1 and SHA-256, read
#      through the clipboard;
#   4. the README's command for the installed tessmoor-cli.exe checks the MSI with SHA256SUMS;
#   5. no planted DLL ran;
#   6. msiexec /x MSI /qn leaves no file and no key: the user's folders, Windows Installer's
#      folder and the registry are as they were before the first install. (A small package
#      installed and removed first brings Windows Installer's own keys and folders into being, as
#      every Windows has them.)
# Needs DISPLAY, an X server without a window manager (scripts/windows-tests.sh starts one), and
# MinGW-w64. WINDOWS_SCREENSHOTS=FOLDER keeps screenshots of the installed programs list and of
# the window that the menu entry opened.
set -euo pipefail
zip=$(realpath "$1")
msi=$(realpath "$2")
older=$(realpath "$3")
scripts=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$scripts")
source "$scripts/planted-dlls.sh"
source "$scripts/wine-runs.sh"

export WINEPREFIX=$root/build/windows-cross/wine-msi
export WINEDEBUG=-all
export LC_ALL=C.UTF-8
# No Mono or Gecko installers, and no menu entries on the host for the Start menu entry.
base_overrides="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDLLOVERRIDES=$base_overrides
place=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$place"
}
trap cleanup EXIT
rm -rf "$WINEPREFIX"
"$scripts/wine-prefix.sh" "$WINEPREFIX" 96

downloads=$place/Downloads
mkdir -p "$downloads" "$place/zip"
unzip -q "$zip" -d "$place/zip"
cp "$msi" "$older" "$downloads/"
msi_name=$(basename "$msi")
older_name=$(basename "$older")
(cd "$downloads" && sha256sum "$msi_name" >SHA256SUMS)
name="Größe und Blanks – Prüfung.iso"
head -c 1048583 /dev/urandom >"$downloads/$name"
x86_64-w64-mingw32-gcc -municode -O2 -o "$place/shell-command.exe" "$scripts/shell-command.c"

choose_planted_dlls "$place/planting" "$place/zip/Tessmoor.exe" "$place/zip/tessmoor-cli.exe" \
  > >(sed 's/^/windows-msi-run: /') || fail "the reference program did not run, or the programs import no DLL"
plant_dlls "$downloads"
marks_windows=$(winepath -w "$PLANTED_MARKS")
in_downloads() {  # in_downloads COMMAND...: runs a Windows program from the downloads folder
  (cd "$downloads" && PLANTED_DLL_MARKS="$marks_windows" WINEDLLOVERRIDES="$PLANTED_OVERRIDE;$base_overrides" \
     exec timeout 300 wine "$@")
}
value() {  # value KEY NAME: the data of a registry value (NAME empty: the key's default)
  local options=(/ve)
  [ -z "$2" ] || options=(/v "$2")
  wine reg query "$1" "${options[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^    [^ ].*    REG_[A-Z_]*    //p' | head -n 1
}
installed_products() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep '|||Tessmoor$' || true; }
property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }

local_appdata=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
folder_windows="$local_appdata\\Programs\\Tessmoor"
folder=$(winepath -u "$folder_windows")
start_menu=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
classes='HKCU\Software\Classes'

# --- Before ----------------------------------------------------------------------------------------
cat >"$place/warm-up.wxs" <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{6A0B3C55-4E22-5F1A-9C70-000000000001}" Name="Warm-up" Language="1033" Version="1.0.0"
           Manufacturer="Tests" UpgradeCode="{6A0B3C55-4E22-5F1A-9C70-000000000002}">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perUser"/>
    <Icon Id="warm-up.ico" SourceFile="warm-up.ico"/>
    <Property Id="ARPPRODUCTICON" Value="warm-up.ico"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Component Id="Value" Guid="{6A0B3C55-4E22-5F1A-9C70-000000000003}" Win64="yes">
        <RegistryValue Root="HKCU" Key="Software\WarmUp" Name="Value" Type="string" Value="1" KeyPath="yes"/>
      </Component>
    </Directory>
    <Feature Id="All" Level="1"><ComponentRef Id="Value"/></Feature>
  </Product>
</Wix>
EOF
cp "$root/resources/icons/Tessmoor.ico" "$place/warm-up.ico"
(cd "$place" && wixl --arch x64 --output warm-up.msi warm-up.wxs && wine msiexec /i warm-up.msi /qn &&
   wine msiexec /x warm-up.msi /qn) || fail "a small package could not be installed and removed"
files_now() { find "$WINEPREFIX/drive_c/users" "$WINEPREFIX/drive_c/windows/Installer" -printf '%P\n' 2>/dev/null | sort; }
files_before=$(files_now)
registry_before=$(registry_text "$place/registry.reg") || fail "cannot export the registry"

# --- Installing ------------------------------------------------------------------------------------
in_cmd() {  # in_cmd LINE: runs the line as typed in cmd in the downloads folder; prints its output
  printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$1" >"$place/typed.bat"
  in_downloads cmd /c "$(winepath -w "$place/typed.bat")" </dev/null 2>&1 | tr -d '\r'
}

status=0
given="Check (as the administrator said)"
in_cmd "msiexec /i $older_name /qn CHECKMENUTEXT=\"$given\"" || status=1
text=$(value "$classes\\*\\shell\\Tessmoor" '')
[ "$text" = "$given" ] || status=1
[ "$(installed_products | wc -l)" = 1 ] || status=1
verdict $status "msiexec /i $older_name /qn CHECKMENUTEXT=\"$given\" installed $(property "$older" ProductVersion), with that menu entry: \"$text\""
german=$(property "$older" CHECKMENUTEXT)
status=0
[ "$german" = "Mit Tessmoor prüfen" ] || status=1
verdict $status "$older_name takes the menu entry's text from its Tessmoor.ini: \"$german\""

status=0
in_downloads msiexec /i "$msi_name" /qn || status=1
product=$(property "$msi" ProductCode)
listed=$(installed_products)
[ "$listed" = "$product|||Tessmoor" ] || status=1
verdict $status "msiexec /i $msi_name /qn replaced it in place: the installed programs list holds one Tessmoor (${listed:-none})"

status=0
in_downloads msiexec /i "$older_name" /qn >/dev/null 2>&1 && status=1
[ "$(installed_products)" = "$product|||Tessmoor" ] || status=1
verdict $status "msiexec /i $older_name /qn over it is refused and changes nothing"

status=0
entry=""
for hive in HKCU HKLM; do
  key="$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
  [ -n "$(value "$key" DisplayName)" ] && entry=$key
done
# Windows Installer keeps the product's icon (ARPPRODUCTICON) for the list, under its own key.
icon=$(wine reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  sed -n 's/^    ProductIcon    REG_SZ    //p' | head -n 1)
icon=$([ -n "$icon" ] && winepath -u "$icon")
shown="$(value "$entry" DisplayName), $(value "$entry" DisplayVersion), $(value "$entry" Publisher), $(value "$entry" Size) KiB"
[ "$shown" = "Tessmoor, 1.1.0, Tessmoor developers, $(property "$msi" ARPSIZE) KiB" ] || status=1
[ -n "$icon" ] && cmp -s "$icon" "$root/resources/icons/Tessmoor.ico" || status=1
verdict $status "its entry in the list: $shown, the program's icon"

status=0
missing=()
for file in "$place/zip"/*; do cmp -s "$file" "$folder/$(basename "$file")" || missing+=("$(basename "$file")"); done
[ ${#missing[@]} -eq 0 ] && [ "$(ls "$folder" | wc -l)" = "$(ls "$place/zip" | wc -l)" ] || status=1
verdict $status "the ZIP's files, and only those, are in $folder_windows${missing[*]:+; not: ${missing[*]}}"
status=0
# The shortcut keeps its target's path, in UTF-16 or in the ANSI code page.
python3 -c 'import sys; data = open(sys.argv[1], "rb").read(); target = sys.argv[2]
sys.exit(target.encode("utf-16-le") not in data and target.encode() not in data)' \
  "$start_menu/Tessmoor.lnk" "$folder_windows\Tessmoor.exe" 2>/dev/null || status=1
verdict $status "the Start menu entry Tessmoor.lnk starts $folder_windows\Tessmoor.exe"

command="\"$folder_windows\\Tessmoor.exe\" \"%1\""
status=0
checks=(
  "$classes\\*\\shell\\Tessmoor||Check with Tessmoor"
  "$classes\\*\\shell\\Tessmoor|Icon|$folder_windows\\Tessmoor.exe,0"
  "$classes\\*\\shell\\Tessmoor\\command||$command"
  "$classes\\Applications\\Tessmoor.exe|FriendlyAppName|Tessmoor"
  "$classes\\Applications\\Tessmoor.exe\\DefaultIcon||$folder_windows\\Tessmoor.exe,0"
  "$classes\\Applications\\Tessmoor.exe\\shell\\open\\command||$command"
)
for check in "${checks[@]}"; do
  IFS='|' read -r check_key check_name check_data <<<"$check"
  actual=$(value "$check_key" "$check_name")
  [ "$actual" = "$check_data" ] ||
    { echo "windows-msi-run: $check_key ${check_name:-(default)}: \"$actual\", not \"$check_data\"" >&2; status=1; }
done
verdict $status "\"Check with Tessmoor\" is in the menu of every file, with the command $command, and Tessmoor among the \"Open with\" programs"

# --- Using it --------------------------------------------------------------------------------------
expected=("$(md5sum <"$downloads/$name" | cut -d' ' -f1)" "$(sha1sum <"$downloads/$name" | cut -d' ' -f1)"
          "$(sha256sum <"$downloads/$name" | cut -d' ' -f1)")
in_downloads "$place/shell-command.exe" '*\shell\Tessmoor' "$name" >"$place/command.txt" 2>&1 &
pid=$!
status=0
seen=""
appears '^Tessmoor$' 60 || status=1
if [ "$status" = 0 ]; then
  seen=$(shown_checksums '^Tessmoor$' "${expected[@]}") || status=1
  if [ -n "${WINDOWS_SCREENSHOTS:-}" ]; then
    press '^Tessmoor$' Tab || true  # off the selected checksum
    sleep 1
    import -window "$(current_window '^Tessmoor$')" "$WINDOWS_SCREENSHOTS/menu-command-wine.png"
  fi
fi
closed_on_alt_f4 '^Tessmoor$' "$pid" || status=1
ran_command=$(head -n 1 "$place/command.txt" | tr -d '\r')
[ "$ran_command" = "${command/\%1/$(winepath -w "$downloads/$name")}" ] || status=1
verdict $status "the menu entry's command ($ran_command) opens the window with the file's MD5, SHA-1 and SHA-256 (seen:${seen:- no window})"

readme_command=$(awk '/^```bat$/ { bat = 1; next } /^```/ { bat = 0 } bat && /%LOCALAPPDATA%.*tessmoor-cli\.exe.*SHA256SUMS/ { print; exit }' "$root/README.md")
status=0
output=$(in_cmd "$readme_command") || status=1
[ -n "$readme_command" ] && [ "$output" = "$msi_name: OK" ] || status=1
verdict $status "the README's command for the installed program ($readme_command) checks the MSI: ${output:-nothing}"

if [ -n "${WINDOWS_SCREENSHOTS:-}" ]; then
  wine control appwiz.cpl >/dev/null 2>&1 &
  list=$!
  appears '^Add/Remove Programs$' 60 && sleep 2 &&
    import -window "$(current_window '^Add/Remove Programs$')" "$WINDOWS_SCREENSHOTS/installed-programs-wine.png"
  close_with '^Add/Remove Programs$' Escape || kill "$list" 2>/dev/null || true
  wait "$list" 2>/dev/null || true
fi

status=0
ran=$(planted_dlls_that_ran | tr '\n' ' ')
[ -z "$ran" ] || status=1
verdict $status "no planted DLL ran while installing and using it from the downloads folder${ran:+; these did: $ran}"

# --- Removing it -----------------------------------------------------------------------------------
status=0
in_downloads msiexec /x "$msi_name" /qn || status=1
[ -z "$(installed_products)" ] || status=1
verdict $status "msiexec /x $msi_name /qn removed it from the installed programs list"
status=0
files_after=$(files_now)
if [ "$files_after" != "$files_before" ]; then
  diff <(echo "$files_before") <(echo "$files_after") >&2 || true
  status=1
fi
verdict $status "no file or folder of it is left in the user's folders or Windows Installer's"
status=0
registry_after=$(registry_text "$place/registry.reg") || fail "cannot export the registry"
if [ "$registry_after" != "$registry_before" ]; then
  diff <(echo "$registry_before") <(echo "$registry_after") >&2 || true
  status=1
fi
verdict $status "no key or value of it is left in the registry"

[ ${#failures[@]} -eq 0 ] || fail "${#failures[@]} of the checks"
