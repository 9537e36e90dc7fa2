# DLLs that a web page may have left where downloads land, for the Windows runs under Wine
# (scripts/windows-zip-run.sh, scripts/windows-msi-run.sh); sourced, with WINEPREFIX set.
#
#   choose_planted_dlls WORK PROGRAM...
# builds the stand-in DLL (scripts/planted-dll.c: it leaves a mark when it runs) in WORK and
# chooses the names to plant it under: every DLL that the programs import or name, and every DLL
# in Wine's system folder that Windows would look for in a program's folder (all but its
# KnownDLLs and API sets), since Wine's own DLLs load some of those later by searches of their
# own (uxtheme loads msimg32 at the first paint). It leaves out the names that Wine itself loads
# before any code of a program runs, for a reference program that imports just the KnownDLLs that
# the programs import: a file of such a name in a program's folder breaks Wine's start-up or is
# taken there, where Windows maps its own copy. It sets
#   PLANTED          the names chosen
#   PLANTED_OVERRIDE the WINEDLLOVERRIDES entry that makes Wine prefer a planted DLL to its own
#   PLANTED_SEARCHED --searched options for scripts/wine-trace-check.py: the programs' own names
#   PLANTED_PREFERRED a file with the names that Wine prefers, for its --planted
#   PLANTED_MARKS    the folder where a planted DLL that runs leaves its mark (WORK/marks)
#   plant_dlls FOLDER...     puts the planted DLL into each folder under every chosen name
#   planted_dlls_that_ran    prints the paths of the planted DLLs that ran, if any

choose_planted_dlls() {
  local work=$1 scripts
  shift
  scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  PLANTED_MARKS=$work/marks
  mkdir -p "$PLANTED_MARKS" "$work/reference"
  x86_64-w64-mingw32-gcc -shared -O2 -o "$work/planted.dll" "$scripts/planted-dll.c"

  # Wine has no KnownDLLs: the reference program shows what it loads for its own DLLs at start.
  local libraries reference_pid
  libraries=$(python3 "$scripts/pe-check.py" reference "$work/reference/reference.c" "$@")
  # shellcheck disable=SC2086  # one -l option each
  x86_64-w64-mingw32-gcc -o "$work/reference/reference.exe" "$work/reference/reference.c" $libraries
  (cd "$work" && WINEDEBUG=+pid,+loaddll timeout 120 wine "$work/reference/reference.exe" \
     >/dev/null 2>"$work/reference.trace") || return 1
  reference_pid=$(grep -m 1 'Loaded L".*reference.exe"' "$work/reference.trace" | cut -d: -f1)
  local wine_own
  wine_own=" $(grep "^$reference_pid:" "$work/reference.trace" | sed -n 's/.*Loaded L"\(.*\)" at .*/\1/p' |
    sed 's/.*\\//' | tr '[:upper:]' '[:lower:]' | sort -u | tr '\n' ' ')"

  local named system32 dll overrides=()
  mapfile -t named < <(python3 "$scripts/pe-check.py" plantable "$@")
  [ ${#named[@]} -gt 0 ] || return 1
  system32=$(winepath -u 'C:\windows\system32' 2>/dev/null)
  PLANTED=()
  PLANTED_SEARCHED=()
  for dll in "${named[@]}"; do
    if [[ "$wine_own" == *" $dll "* ]]; then
      # Planted as ever, but Wine keeps its own DLL for them.
      echo "planted $dll, which Wine loads for its own DLLs at every start: Wine keeps its own for it"
      PLANTED+=("$dll")
    else
      PLANTED_SEARCHED+=(--searched "$dll")
    fi
  done
  # mscoree and mshtml stay switched off, as in every Windows test (no Mono or Gecko installers).
  while IFS= read -r dll; do
    [[ "$wine_own mscoree.dll mshtml.dll " == *" $dll "* ]] && continue
    PLANTED+=("$dll")
    overrides+=("${dll%.*}")
  done < <( (printf '%s\n' "${named[@]}"
             find "$system32" -maxdepth 1 \( -iname '*.dll' -o -iname '*.drv' \) -printf '%f\n' |
               xargs python3 "$scripts/pe-check.py" searched-names) | tr '[:upper:]' '[:lower:]' | sort -u)
  PLANTED_OVERRIDE="$(IFS=,; echo "${overrides[*]}")=n,b"
  PLANTED_PREFERRED=$work/preferred.txt
  for dll in "${PLANTED[@]}"; do [[ "$wine_own" == *" $dll "* ]] || echo "$dll"; done >"$PLANTED_PREFERRED"
  echo "planting ${#PLANTED[@]} DLLs (${#named[@]} that the programs import or name); Wine prefers ${#overrides[@]} of them"
}

plant_dlls() {
  local folder dll
  for folder in "$@"; do
    for dll in "${PLANTED[@]}"; do ln -f "$(dirname "$PLANTED_MARKS")/planted.dll" "$folder/$dll"; done
  done
}

planted_dlls_that_ran() {
  local mark
  for mark in "$PLANTED_MARKS"/*.ran; do
    [ -e "$mark" ] && iconv -f UTF-16LE -t UTF-8 "$mark" && echo
  done
  return 0
}
