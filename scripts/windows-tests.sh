#!/usr/bin/env bash
# Cross-compiles the Windows programs and their tests with MinGW-w64 and runs the tests under Wine,
# then checks that tessmoor-cli.exe prints the same checksums as the Linux build.
# Skips (exit 0) with a message where the cross compiler or Wine cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/packages.sh

if ! scripts/install-packages.sh cmake ninja-build googletest "${WINDOWS_PACKAGES[@]}" \
    || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  echo "windows-tests: SKIPPED: cannot install ${WINDOWS_PACKAGES[*]}; the Windows build was not tested." >&2
  exit 0
fi

cmake --preset windows-cross >/dev/null
cmake --build --preset windows-cross

# Linked statically, the programs must import only the system's own DLLs, not MinGW's runtime.
for program in build/windows/cli/tessmoor-cli.exe; do
  if [ -f "$program" ] && x86_64-w64-mingw32-objdump -p "$program" | grep -iE "DLL Name: lib(stdc|gcc|winpthread)"; then
    echo "windows-tests: $program needs MinGW's runtime DLLs" >&2
    exit 1
  fi
done

# One private Wine prefix for every run; a persistent server makes each start of a program cheap.
export WINEPREFIX="$root/build/windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
export LC_ALL=C.UTF-8                     # Wine takes the Unix arguments as UTF-8
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Creates the prefix on the first run (about 10 s) and starts Wine's services, quietly.
wineboot -i </dev/null >/dev/null 2>&1

ctest --preset windows-cross

# The same files, hashed by the Linux and the Windows console program, must give the same lines.
cli_exe="$root/build/windows/cli/tessmoor-cli.exe"
if [ -f "$cli_exe" ]; then
  cmake -S . -B build/windows/linux-cli -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSMOOR_GUI=OFF \
    -DTESSMOOR_TESTS=OFF >/dev/null
  cmake --build build/windows/linux-cli --target tessmoor-cli >/dev/null
  cli_linux="$root/build/windows/linux-cli/cli/tessmoor-cli"

  samples=$(mktemp -d)
  trap 'rm -rf "$samples"; wineserver -k 2>/dev/null || true' EXIT
  cd "$samples"
  : >empty.bin
  printf abc >abc.txt
  head -c 8193 /dev/urandom >8193.bin
  head -c 3145729 /dev/urandom >"prüfsumme-✓.bin"
  files=(empty.bin abc.txt 8193.bin "prüfsumme-✓.bin")

  compare() {  # compare NAME ARGUMENTS...: the Windows program's lines (CR LF or LF) against Linux's
    local name=$1
    shift
    local linux windows
    linux=$("$cli_linux" "$@" </dev/null)
    windows=$(timeout 300 wine "$cli_exe" "$@" </dev/null | tr -d '\r')
    if [ -z "$linux" ] || [ "$linux" != "$windows" ]; then
      echo "windows-tests: tessmoor-cli.exe differs from the Linux build ($name):" >&2
      diff <(echo "$linux") <(echo "$windows") >&2 || true
      exit 1
    fi
  }
  compare "all checksums" "${files[@]}"
  compare "sha256 lines" --sha256 "${files[@]}"
  linux=$("$cli_linux" - <"prüfsumme-✓.bin")
  windows=$(cat "prüfsumme-✓.bin" | timeout 300 wine "$cli_exe" - | tr -d '\r')  # a pipe, not a file
  [ "$linux" = "$windows" ] || { echo "windows-tests: standard input differs: $linux / $windows" >&2; exit 1; }
  echo "windows-tests: tessmoor-cli.exe under Wine prints the same checksums as the Linux build"
fi
