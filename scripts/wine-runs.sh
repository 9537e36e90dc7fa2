# What the runs of the Windows programs under Wine share (scripts/windows-zip-run.sh,
# scripts/windows-msi-run.sh); sourced, with DISPLAY and WINEPREFIX set (xdotool, xclip).
#
#   say MESSAGE                   reports, named after the script
#   fail MESSAGE                  reports a failure and ends the script
#   verdict STATUS MESSAGE        reports a check's outcome (STATUS 0: passed); a failed one is
#                                 kept in `failures`, and the script fails at its end
#
# The window program as a user meets it:
#   current_window NAME           the X window whose name matches NAME, if shown
#   press NAME KEY...             sends keys to it
#   appears NAME [SECONDS]        waits until it is shown
#   goes NAME [SECONDS]           waits until it is gone
#   open_with NAME NEW KEY...     presses keys until the window NEW is shown
#   close_with NAME KEY...        presses keys until the window is gone
#   shown_checksums NAME CHECKSUM...
#                                 copies each field of the window in turn to the clipboard (Tab,
#                                 Ctrl+A, Ctrl+C) until every CHECKSUM was seen; prints what was
#                                 seen, fails when one was not
#   closed_on_alt_f4 NAME PID     closes the window with Alt+F4 and waits for the process to end;
#                                 fails (and ends it) when it does not
#
# What a run may have changed:
#   registry_text FILE            HKEY_CURRENT_USER\Software and HKEY_LOCAL_MACHINE\Software as
#                                 text, without Wine's own state, which Wine itself updates: the
#                                 keys under Software\Wine (the mouse settings of a new desktop,
#                                 for one), which Windows does not have, and the host's network
#                                 cards, which Wine writes at their first use; FILE is scratch

script_name=$(basename "$0" .sh)
say() { echo "$script_name: $*"; }
fail() {
  echo "$script_name: FAILED: $*" >&2
  exit 1
}
failures=()
verdict() {
  if [ "$1" = 0 ]; then say "$2"; else echo "$script_name: FAILED: $2" >&2; failures+=("$2"); fi
}

# Wine may replace its X window meanwhile, so each step looks the current one up.
current_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

press() {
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

appears() {
  for _ in $(seq $((${2:-30} * 5))); do [ -n "$(current_window "$1")" ] && return 0; sleep 0.2; done
  return 1
}

goes() {
  for _ in $(seq $((${2:-30} * 5))); do [ -z "$(current_window "$1")" ] && return 0; sleep 0.2; done
  return 1
}

# Keys can arrive before a window takes them: each of these presses again until it has worked.
open_with() {
  local window=$1 opened=$2
  shift 2
  for _ in $(seq 10); do
    press "$window" "$@" || true
    appears "$opened" 3 && return 0
  done
  return 1
}

close_with() {
  local window=$1
  shift
  for _ in $(seq 10); do
    press "$window" "$@" || true
    goes "$window" 3 && return 0
  done
  return 1
}

# Whatever a field holds goes to the clipboard; buttons copy nothing. xclip serves the selection
# from a process of its own, which must not keep the caller's output open.
shown_checksums() {
  local window=$1 seen="" copied found checksum
  shift
  for _ in $(seq 30); do
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    press "$window" Tab ctrl+a ctrl+c || true
    # The copy arrives when Wine gets to it, later on a busy machine; a button copies nothing.
    copied=""
    for _ in $(seq 20); do
      copied=$(xclip -o -selection clipboard 2>/dev/null || true)
      [ -n "$copied" ] && break
      sleep 0.1
    done
    seen+=" $copied"
    found=0
    for checksum in "$@"; do [[ "$seen" == *"$checksum"* ]] && found=$((found + 1)); done
    [ "$found" -eq $# ] && break
  done
  echo "$seen"
  [ "$found" -eq $# ]
}

closed_on_alt_f4() {
  local window=$1 pid=$2
  for _ in $(seq 10); do
    [ -n "$(current_window "$window")" ] || break
    press "$window" alt+F4 || true
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  wait "$pid" 2>/dev/null || true
}

registry_text() {
  local out=$1 key
  for key in 'HKCU\Software' 'HKLM\Software'; do
    wine reg export "$key" "$(winepath -w "$out")" /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16LE -t UTF-8 "$out" | tr -d '\r' |
      awk '/^\[/ { wine = ($0 ~ /^\[HKEY_[A-Z_]+\\Software\\(Wine|(Wow6432Node\\)?Microsoft\\Windows NT\\CurrentVersion\\NetworkCards)(\\|\])/) } !wine'
  done
  rm -f "$out"
}
