#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, on a free display) within a D-Bus session of
# its own, where the accessibility bus is started on demand: no display, desktop or session of
# the machine is needed or touched.
#   run-under-xvfb.sh <command> [arguments...]
# Exits 77 (a skip for CTest) when Xvfb, dbus-run-session or the accessibility bus is missing.
set -euo pipefail

for tool in Xvfb dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }

work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# A display number far from the usual ones (other X servers, other test runs), tried until one
# is free.
display=
for number in $(shuf -i 200-999 -n 40); do
  [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
  # -noreset: the server would otherwise restart whenever its last client leaves (the readiness
  # probe, the accessibility bus launcher), refusing connections meanwhile.
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
  xvfb=$!
  # Ready once a client gets an answer, not only once the socket exists.
  for _ in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || break
    DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 && { display=$number; break; }
    sleep 0.1
  done
  [ -n "$display" ] && break
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
done
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb  # a real X client, whatever the caller chose for other tests
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# Qt offers its accessibility tree without waiting for a screen reader to ask for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
dbus-run-session -- "$@" || status=$?
if [ "$status" -ne 0 ]; then
  kill -0 "$xvfb" 2>/dev/null || echo "Xvfb on $DISPLAY ended during the run:"
  cat "$work/xvfb.log"
fi
exit "$status"
