#!/usr/bin/env bash
# Drives the real Vellary on an X server as a person would: the status item's
# menu, the control panel and the log window, with xdotool; then checks the
# data files after each step and keeps screenshots of what was on screen.
#
# usage: desktop_e2e.sh VELLARY_BINARY OUT_DIR [tray|standin|break|frames|frames-icewm]
# Run it under its own X server (xvfb-run -a -s "-screen 0 1440x900x24").
# The frames checks run under a window manager (Openbox, or IceWM, which
# follows the windows' Motif hints) and read what it lets the user do with
# each window.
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
compositor=$!
pids+=($compositor)
case $mode in
  frames) wm=openbox ;;
  frames-icewm) wm=icewm ;;
  *) wm= ;;
esac
if [ -n "$wm" ]; then
  "$wm" >/dev/null 2>&1 &
  pids+=($!)
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
  wait_until "the window manager" wm_running
elif [ "$mode" != standin ]; then
  trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
fi

# A project "Report" whose log ends in a clock started an hour ago.
started=$(date -d '-60 minutes' '+%-m/%-d/%y  %-I:%M %p')
between=45 postpone=5
[ "$mode" = break ] && between=1 postpone=1
printf '#Window1Position 150,150\n#TimeBetweenBreaks %s\n#HoldOffTime %s\n#MyMinutes 0\n#ShrinkWindow False\n#MyProject Report\n#UseBreak True\n' "$between" "$postpone" >"$data/vellary.txt"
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

if [ -n "$wm" ]; then
  # Checks a window's frame against the buttons it has (a list of minimise,
  # maximise, close): the Motif hints it gives the window manager carry those
  # buttons and functions and no others; the window manager offers no zoom
  # (no window can be resized); a window with a close button closes with it.
  # Openbox offers minimise and close for every window whatever its hints
  # say: what a window without those buttons does then is checked below.
  # IceWM follows the hints: it offers exactly the window's buttons.
  expect_frame() { # window name has...
    local w=$1 name=$2 hints flags functions decorations allowed bit want
    shift 2
    hints=$(xprop -id "$w" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
    read -r flags functions decorations _ <<<"$hints"
    [ $((flags & 1)) = 1 ] || fail "$name: its Motif hints leave every function to the window manager ($hints)"
    for want in minimise:8:32 maximise:16:64 close:32:0; do
      IFS=: read -r bit function decoration <<<"$want"
      local listed=0
      case " $* " in *" $bit "*) listed=1 ;; esac
      [ $((functions & function ? 1 : 0)) = "$listed" ] || fail "$name: Motif function $bit is $((functions & function ? 1 : 0)), its frame says $listed ($hints)"
      if [ "$decoration" != 0 ] && [ $((flags & 2)) = 2 ]; then
        [ $((decorations & decoration ? 1 : 0)) = "$listed" ] || fail "$name: Motif button $bit is $((decorations & decoration ? 1 : 0)), its frame says $listed ($hints)"
      fi
    done
    allowed=$(xprop -id "$w" _NET_WM_ALLOWED_ACTIONS)
    grep -q '_NET_WM_ACTION_MAXIMIZE' <<<"$allowed" && fail "$name: the window manager offers zoom ($allowed)"
    case " $* " in *" close "*) grep -q '_NET_WM_ACTION_CLOSE' <<<"$allowed" || fail "$name: no close ($allowed)" ;; esac
    if [ "$wm" = openbox ]; then
      grep -q '_NET_WM_ACTION_RESIZE' <<<"$allowed" && fail "$name: the window manager offers resizing ($allowed)"
    else
      for want in minimise:MINIMIZE close:CLOSE; do
        IFS=: read -r bit action <<<"$want"
        local offered=0 listed=0
        grep -q "_NET_WM_ACTION_$action" <<<"$allowed" && offered=1
        case " $* " in *" $bit "*) listed=1 ;; esac
        [ "$offered" = "$listed" ] || fail "$name: the window manager offers $bit: $offered, its frame says $listed ($allowed)"
      done
    fi
    return 0
  }
  # The window's frame as the window manager draws it: left top width
  # height, and the height of its title bar.
  frame_of() {
    local w=$1 info l r t b
    info=$(xwininfo -id "$w")
    read -r l r t b <<<"$(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
      /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
      /Width:/ {w = $2} /Height:/ {h = $2}
      END {print x - l, y - t, w + l + r, h + t + b, t}' <<<"$info"
  }
  shoot() { # window file
    local fx fy fw fh
    read -r fx fy fw fh _ <<<"$(frame_of "$1")"
    import -window root -crop "${fw}x${fh}+${fx}+${fy}" +repage "$out/$2"
  }
  # Clicks the rightmost button of the window's title bar: its close button.
  click_close() {
    local fx fy fw fh top
    read -r fx fy fw fh top <<<"$(frame_of "$1")"
    xdotool mousemove $((fx + fw - 12)) $((fy + top / 2)) click 1
    sleep 0.5
  }
  on_screen() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
  # A window without a minimise button that the window manager minimises
  # comes back at once.
  expect_not_minimised() { # window name
    xdotool windowminimize "$1"
    sleep 0.3
    wait_until "$2 back on screen after the window manager minimised it" on_screen "$1"
    sleep 0.3
    on_screen "$1" || fail "$2 was minimised"
  }
  # Picks a menu item of the control panel by the keyboard: Right presses to
  # reach the menu, Down presses to reach the item.
  menu() { # rights downs
    local keys=() i
    xdotool windowactivate --sync "$panel"
    sleep 0.3
    xdotool key alt
    sleep 0.2
    for ((i = 0; i < $1; i++)); do keys+=(Right); done
    for ((i = 0; i < $2; i++)); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
  }
  shown() { xdotool search --onlyvisible --name "$1" | head -1; }
  opened() { # name title-pattern
    wait_until "$1" shown "$2"
    sleep 0.5
    shown "$2"
  }

  expect_frame "$panel" "the control panel" minimise close
  shoot "$panel" frame-control-panel.png

  pick 6 # Show Log
  logw=$(opened "the log window" '^Report Vellary Log$')
  expect_frame "$logw" "the log window"
  shoot "$logw" frame-log-window.png
  expect_not_minimised "$logw" "the log window"
  # Openbox gives it a close button all the same: it does nothing (under
  # IceWM the place of that button is plain title bar).
  click_close "$logw"
  on_screen "$logw" || fail "the log window went away with the window manager's close button"

  menu 3 1 # Help: Show Help
  helpw=$(opened "the help window" '^Vellary Help$')
  expect_frame "$helpw" "the help window" close
  shoot "$helpw" frame-help-window.png
  expect_not_minimised "$helpw" "the help window"

  menu 3 2 # Help: About...
  aboutw=$(opened "the about box" '^About\.\.\.$')
  expect_frame "$aboutw" "the about box" close
  shoot "$aboutw" frame-about-box.png
  expect_not_minimised "$aboutw" "the about box"

  menu 2 1 # Check for Update: Check Now
  checkw=$(opened "the check-for-updates dialog" '^Self Test$')
  expect_frame "$checkw" "the check-for-updates dialog" close
  shoot "$checkw" frame-check-for-updates.png
  expect_not_minimised "$checkw" "the check-for-updates dialog"
  xdotool windowactivate --sync "$checkw"
  sleep 0.3
  click_close "$checkw"
  wait_until "the check-for-updates dialog closed by its close button" bash -c "! xdotool search --onlyvisible --name '^Self Test\$'"

  quit_app
  echo "desktop check ($mode): passed"
  exit 0
fi

if [ "$mode" = break ]; then
  # A pixel of the control panel's face, left of its controls and above the
  # veil's message, and its colour before the veil: "x y r g b".
  rgb_at() { # picture x y
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
  }
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  face_x=$((X + 8)) face_y=$((Y + HEIGHT / 2))
  import -window root "$work/panel.png"
  read -r face_r face_g face_b <<<"$(rgb_at "$work/panel.png" "$face_x" "$face_y")"
  # The veil lets the control panel show through: each channel is 0.6 of
  # the panel's own and 0.4 of the veil's (247, 230, 84), whether the
  # desktop's compositing manager blends it or Vellary does over a picture
  # of the screen. Over black it would be (99, 92, 34).
  expect_panel_through_veil() { # picture what
    local r g b want
    read -r r g b <<<"$(rgb_at "$1" "$face_x" "$face_y")"
    want=$(awk -v r="$face_r" -v g="$face_g" -v b="$face_b" \
      'BEGIN {printf "%d %d %d", 0.6 * r + 98.8 + 0.5, 0.6 * g + 92 + 0.5, 0.6 * b + 33.6 + 0.5}')
    awk -v got="$r $g $b" -v want="$want" 'BEGIN {
      split(got, a); split(want, e)
      for (i = 1; i <= 3; i++) if (a[i] - e[i] > 3 || e[i] - a[i] > 3) exit 1 }' ||
      fail "$2: the control panel under the veil is ($r, $g, $b), not (${want// /, }), from ($face_r, $face_g, $face_b)"
  }

  # The break reminder comes the minutes between breaks after launch (one
  # minute here), covers the screen and stays until it is dismissed.
  for _ in $(seq 80); do veil_shown && break; sleep 1; done
  veil_shown || fail "no break reminder after the minutes between breaks"
  import -window root "$out/break-reminder.png"
  expect_panel_through_veil "$out/break-reminder.png" "with a compositing manager"
  sleep 2
  veil_shown || fail "the break reminder did not stay on screen"

  # The compositing manager stops; the postponed reminder comes without one.
  kill -TERM "$compositor"
  wait "$compositor" 2>/dev/null || true
  keep=()
  for p in "${pids[@]}"; do [ "$p" = "$compositor" ] || keep+=("$p"); done
  pids=("${keep[@]}")
  pick 4 # Postpone Break: a one-second notice, then the veil goes
  sleep 2.5
  veil_shown && fail "the veil stayed after Postpone Break"
  for _ in $(seq 80); do veil_shown && break; sleep 1; done
  veil_shown || fail "no break reminder after the minutes to postpone"
  import -window root "$out/break-reminder-no-compositor.png"
  expect_panel_through_veil "$out/break-reminder-no-compositor.png" "without a compositing manager"
  pick 1 # Thank You
  sleep 1
  veil_shown && fail "the veil stayed after Thank You"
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
