#!/usr/bin/env bash
# Sets up a private Wine prefix for the Windows tests and starts its server:
#   wine-prefix.sh PREFIX DPI
# with Wine's Tahoma installed as Windows has it, windows unmanaged (Xvfb has no window manager)
# and the screen at DPI dots per inch (96: 100 %, 144: 150 %). Needs DISPLAY.
set -euo pipefail
export WINEPREFIX=$1
dpi=$2
export WINEDEBUG=-all
# No Mono or Gecko installers, and no menu entries of the prefix's programs written into the
# home folder of the user who runs the tests.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$WINEPREFIX"
wineserver -p 2>/dev/null || true  # a persistent server makes each start of a program cheap
# Creates the prefix on the first run (about 10 s) and starts Wine's services, quietly.
wineboot -i </dev/null >/dev/null 2>&1
# Wine's Tahoma, which Wine itself does not find where Debian installs it.
cp -u /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# Without a window manager Wine otherwise waits for one at each window shown or hidden, about
# two seconds each time.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# A first program once the prefix is set up. The first programs in a new prefix still start
# slowly, which is why the tests allow their listing 120 s (tests/CMakeLists.txt).
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
