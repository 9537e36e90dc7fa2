#!/usr/bin/env bash
# The main window lies inside the screen, frame and title bar counted, under a real window manager
# (openbox on an Xvfb screen of its own): at 100 % on a screen smaller than the one its stored
# position was chosen on, with that screen at 150 % (QT_SCREEN_SCALE_FACTORS) and with every screen
# at 200 % (QT_SCALE_FACTOR). The window manager adds its frame after the window is shown: the
# test waits, with a deadline for a busy machine, until the frame is known and the window is
# wholly on the screen.
#   screen-fit.sh PROGRAM
set -euo pipefail
program=$1
for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "screen-fit: FAILED: $tool is not installed"; exit 1; }
done
deadline=60  # seconds for each state
display=""

work=$(mktemp -d)
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# An X server of the given size on a free display, ready for clients, in `display`.
start_xvfb() {
  local size=$1 number pid
  for number in $(shuf -i 200-999 -n 40); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq $((deadline * 10))); do
      kill -0 "$pid" 2>/dev/null || break
      if DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
        pids+=("$pid")
        display=":$number"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  return 1
}

# The frame of the window in screen pixels, "x y width height", once the window manager has given
# it one; nothing before.
frame_of() {
  local window=$1 info extents left right top bottom
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 0
  IFS=, read -r left right top bottom <<<"$extents"
  info=$(xwininfo -id "$window")
  local x y width height
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

failed=0
check() {  # check NAME WIDTHxHEIGHT [VARIABLE=VALUE...]
  local name=$1 size=$2
  shift 2
  local screen_width=${size%x*} screen_height=${size#*x} window frame=""
  start_xvfb "$size" || { echo "screen-fit: FAILED ($name): Xvfb did not start"; failed=1; return; }
  mkdir -p "$work/home"
  DISPLAY=$display HOME="$work/home" openbox >/dev/null 2>&1 &
  pids+=("$!")
  # A window shown before the window manager has taken over the screen may be left unmapped.
  for _ in $(seq $((deadline * 10))); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  DISPLAY=$display HOME="$work/home" QT_QPA_PLATFORM=xcb env "$@" "$program" >"$work/program.log" 2>&1 &
  pids+=("$!")
  window=""
  for _ in $(seq $((deadline * 10))); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Tessmoor$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "screen-fit: FAILED ($name): no window appeared"; cat "$work/program.log"
    failed=1
    stop_all
    return
  fi
  local x y width height inside=0
  for _ in $(seq $((deadline * 10))); do
    frame=$(DISPLAY=$display frame_of "$window")
    if [ -n "$frame" ]; then
      read -r x y width height <<<"$frame"
      if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] &&
        [ $((y + height)) -le "$screen_height" ]; then
        inside=1
        break
      fi
    fi
    sleep 0.1
  done
  if [ "$inside" = 1 ]; then
    echo "screen-fit: $name: the frame ${width}x${height} at $x,$y lies inside the screen $size"
  else
    echo "screen-fit: FAILED ($name): the frame ${frame:-(none)} (x y width height) is not inside the screen $size"
    failed=1
  fi
  stop_all
}

check "100 %" 1280x720
check "one screen at 150 %" 1280x1024 QT_SCREEN_SCALE_FACTORS=1.5
check "200 %" 1280x1024 QT_SCALE_FACTOR=2
exit "$failed"
