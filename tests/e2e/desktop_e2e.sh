#!/usr/bin/env bash
# Drives the real Vellary on an X server as a person would: the status item's
# menu, the control panel and the log window, with xdotool; then checks the
# data files after each step and keeps screenshots of what was on screen.
#
# usage: desktop_e2e.sh VELLARY_BINARY OUT_DIR [tray|standin|break]
# Run it under its own X server (xvfb-run -a -s "-screen 0 1440x900x24").
set -euo pipefail

app=$1
out=$2
mode=${3:-tray}
mkdir -p "$out"
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run HOME=$work
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/vellary" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
data=$XDG_CONFIG_HOME/vellary
pids=()

alive() { # pid: running, and not a zombie waiting to be reaped
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# Ends what this script started, for sure: SIGTERM first, so that Vellary
# saves its settings as at a desktop's logout; whatever still runs five
# seconds later (a program held by a modal box) gets SIGKILL.
stop_all() {
  local p
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for _ in $(seq 50); do
    local running=0
    for p in "${pids[@]}"; do alive "$p" && running=1; done
    [ "$running" = 0 ] && break
    sleep 0.1
  done
  for p in "${pids[@]}"; do
    if alive "$p"; then
      echo "process $p ($(ps -o comm= -p "$p")) did not end on SIGTERM: killed" >&2
      kill -KILL "$p" 2>/dev/null || true
    fi
    wait "$p" 2>/dev/null || true
  done
}
cleanup() {
  stop_all
  rm -rf "$work"
}
trap cleanup EXIT

# Quits Vellary as the desktop does at logout (SIGTERM): it must end within
# ten seconds with status 0.
quit_app() {
  kill -TERM "$app_pid"
  for _ in $(seq 100); do
    alive "$app_pid" || break
    sleep 0.1
  done
  alive "$app_pid" && fail "vellary did not end on SIGTERM"
  local status=0 keep=() p
  wait "$app_pid" || status=$?
  # Reaped: its number may be given to another process now.
  for p in "${pids[@]}"; do [ "$p" = "$app_pid" ] || keep+=("$p"); done
  pids=("${keep[@]}")
  [ "$status" = 0 ] || fail "vellary exited with $status"
}

fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/failure-$mode.png" 2>/dev/null || true
  echo "--- data files:" >&2
  for f in "$data"/*; do echo "== $f" >&2; cat -A "$f" >&2; done
  exit 1
}

# Waits until a command succeeds, for up to 10 seconds.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

log_has() { grep -qF -- "$1" "$data/vellarylog-Report.txt"; }
log_last_line_is() { [ "$(tail -n 1 "$data/vellarylog-Report.txt")" = "$1" ]; }

xcompmgr >/dev/null 2>&1 &
pids+=($!)
if [ "$mode" != standin ]; then
  trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
fi

# A project "Report" whose log ends in a clock started an hour ago.
started=$(date -d '-60 minutes' '+%-m/%-d/%y  %-I:%M %p')
between=45
[ "$mode" = break ] && between=1
printf '#Window1Position 150,150\n#TimeBetweenBreaks %s\n#HoldOffTime 5\n#MyMinutes 0\n#ShrinkWindow False\n#MyProject Report\n#UseBreak True\n' "$between" >"$data/vellary.txt"
printf 'Report\n' >"$data/vellaryprojects.txt"
printf '0\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tDrafted the outline\n%s\t\t\t\n' "$started" >"$data/vellarylog-Report.txt"

# The real X display, whatever platform the caller's environment names.
QT_QPA_PLATFORM=xcb "$app" >"$out/app-$mode.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

wait_until "the control panel" xdotool search --onlyvisible --name '^Report Vellary$'
panel=$(xdotool search --onlyvisible --name '^Report Vellary$' | head -1)

# The status item: the tray icon, or the stand-in window at the top right.
status_window() {
  local w geometry
  for w in $(xdotool search --onlyvisible --classname vellary); do
    geometry=$(xdotool getwindowgeometry "$w")
    [ "$w" = "$panel" ] && continue
    if grep -q 'Position: 1[0-9][0-9][0-9],' <<<"$geometry"; then echo "$w"; return 0; fi
  done
  return 1
}
wait_until "the status item" status_window
item=$(status_window)

# Picks the n-th entry of the status menu (1 Thank You ... 6 Show Log).
pick() {
  local n=$1 keys=()
  eval "$(xdotool getwindowgeometry --shell "$item")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  sleep 0.4
  for ((i = 0; i < n; i++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
  sleep 0.3
}

veil_shown() {
  import -window root "$work/now.png"
  local red blue
  read -r red blue <<<"$(convert "$work/now.png" -format '%[fx:int(255*p{700,800}.r)] %[fx:int(255*p{700,800}.b)]' info:)"
  [ "$red" -gt $((blue + 40)) ]
}

if [ "$mode" = break ]; then
  # The break reminder comes the minutes between breaks after launch (one
  # minute here), covers the screen and stays until it is dismissed.
  for _ in $(seq 80); do veil_shown && break; sleep 1; done
  veil_shown || fail "no break reminder after the minutes between breaks"
  import -window root "$out/break-reminder.png"
  sleep 2
  veil_shown || fail "the break reminder did not stay on screen"
  pick 4 # Postpone Break: a one-second notice, then the veil goes
  sleep 2.5
  veil_shown && fail "the veil stayed after Postpone Break"
  quit_app
  echo "desktop check (break): passed"
  exit 0
fi

# 1. The clock left running an hour ago goes on: after the first clock tick
#    the control panel shows the hour counted.
sleep 7
import -window root "$out/running-at-launch-$mode.png"
pick 3 # Stop Clock
wait_until "the old clock to stop" log_has $'\t6'
last=$(tail -n 1 "$data/vellarylog-Report.txt")
minutes=$(cut -f3 <<<"$last")
[ "$minutes" -ge 60 ] && [ "$minutes" -le 61 ] || fail "the clock left running counted $minutes minutes, not 60"
[ "$(head -n 1 "$data/vellarylog-Report.txt")" = $((75 + minutes)) ] || fail "line 1 is not the new total"

# 2. Start Clock writes the open row at once; the overlay shows the notice.
pick 2
wait_until "the open row" bash -c "tail -n 1 '$data/vellarylog-Report.txt' | grep -qP '^\\d{1,2}/\\d{1,2}/\\d\\d  \\d{1,2}:\\d\\d [AP]M\\t\\t\\t\$'"
last=$(tail -n 1 "$data/vellarylog-Report.txt")
[ "${last%%$'\t'*}" = "$(date '+%-m/%-d/%y  %-I:%M %p')" ] || [ "${last%%$'\t'*}" = "$(date -d '-1 minute' '+%-m/%-d/%y  %-I:%M %p')" ] ||
  fail "the open row's stamp is not the time of Start Clock: $last"
import -window root "$out/overlay-starting-$mode.png"
# The veil covers the screen (pale yellow over the grey background).
veil_shown || fail "no veil on screen after Start Clock"
sleep 1.5

# 3. Stop Clock within the same minute or the next: "< 1" or 1.
pick 3
wait_until "the clock to stop" bash -c "tail -n 1 '$data/vellarylog-Report.txt' | grep -qP '\t(< 1|1)\t\$'"

# 4. Show Log, add a row by hand with Return, edit a note in place, delete it.
pick 6
wait_until "the log window" xdotool search --onlyvisible --name '^Report Vellary Log$'
logw=$(xdotool search --onlyvisible --name '^Report Vellary Log$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$logw")"
# The log window's content area starts below its menu bar.
bar=$((HEIGHT - 520))
at() { xdotool mousemove $((X + $1)) $((Y + bar + $2)) click 1; }
at 50 489 && xdotool type --delay 10 '05/07/13'
at 130 489 && xdotool type '2'
at 205 489 && xdotool type '15'
at 400 489 && xdotool type --delay 10 'Wrote the report' && xdotool key Return
wait_until "the row added by hand" log_last_line_is $'#5/7/13\t\t135\tWrote the report'
import -window root "$out/log-window-$mode.png"
rows=$(($(wc -l <"$data/vellarylog-Report.txt") - 1))
row_y=$((45 + 9 + 18 * (rows - 1)))
at 500 "$row_y"
sleep 0.3
xdotool click --repeat 2 --delay 80 1
sleep 0.3
xdotool key ctrl+a && xdotool type --delay 10 'Edited in place' && xdotool key Return
wait_until "the note edited in place" log_last_line_is $'#5/7/13\t\t135\tEdited in place'
at 300 "$row_y"
at 630 438 # Delete Row
sleep 0.5
xdotool key alt+y
wait_until "the row deleted" bash -c "! grep -q 'Edited in place' '$data/vellarylog-Report.txt'"

# 5. Hide Log, collapse the control panel with its triangle, then quit as the
#    desktop does (SIGTERM): the preferences are saved.
at 510 439 # Hide Log
wait_until "the log window parked" bash -c "! xdotool search --onlyvisible --name '^Report Vellary Log\$'"
eval "$(xdotool getwindowgeometry --shell "$panel")"
pbar=$((HEIGHT - 240))
xdotool mousemove $((X + 11)) $((Y + pbar + 70)) click 1
wait_until "the collapsed control panel" bash -c "xwininfo -id $panel | grep -q 'Height: $((80 + pbar))\$'"
import -window root "$out/collapsed-$mode.png"
quit_app
grep -qx '#ShrinkWindow True' "$data/vellary.txt" || fail "the preferences were not saved at quit"
grep -qx '#MyProject Report' "$data/vellary.txt" || fail "the current project was not saved"
echo "desktop check ($mode): passed"
