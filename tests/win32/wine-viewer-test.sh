#!/usr/bin/env bash
# Runs the Windows program under Wine in a virtual X display of its own, with mwm as window manager,
# and checks what a user sees: the window's caption, client size and frame, frames that advance, "*"
# halting the animation, "." stepping it one frame, a click then pointer moves stepping it, a
# double-click ending the program with status 0, and, started again, Esc doing the same.
# Frames are told apart by comparing screenshots with the frame files the program was built from.
#   wine-viewer-test.sh <h8viewer.exe> <folder of frame00.jpg..frame23.jpg>
set -euo pipefail

program=$1
frames_dir=$2
caption="Quorvel   H-8 EvenFiring   PerfectlyBalanced (as WankelRotaryEngine)           Use: SpaceBar + - / * mouse , .      ESC to Quit"
client_width=1018
client_height=736
# What the window shows of a frame: its top-left 1014 x 734 pixels, from client pixel (2, 2).
visible="1014x734"
# Screenshots and frames are compared at a quarter of their size: enough to tell frames apart.
thumb="254x184!"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d)
xvfb_pid="" wm_pid="" viewer_pid=""
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
  [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" "$wineserver" -w 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in wine xvfb mwm; do
    [ -s "$work/$log.log" ] && { echo "--- $log output:" >&2; cat "$work/$log.log" >&2; }
  done
  [ -n "$wm_pid" ] && ! kill -0 "$wm_pid" 2>/dev/null && echo "--- mwm has ended" >&2
  exit 1
}
pass() { echo "ok: $*"; }

# Polls `command` until it succeeds or `seconds` have passed; fails when they have.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  within "$seconds" "$@" || fail "$what: not within ${seconds}s"
}
# The same, returning non-zero when the time is up.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  wait_for 30 "Xvfb to start" test -s "$work/display"
  export DISPLAY=":$(head -n1 "$work/display")"
  start_wm
  if ! within 30 wm_running; then
    # Once, on a loaded machine, mwm never took the display: start it again before giving up.
    echo "note: mwm did not manage the display within 30s; starting it again" >&2
    [ -s "$work/mwm.log" ] && cat "$work/mwm.log" >&2
    kill -KILL "$wm_pid" 2>/dev/null || true
    start_wm
    wait_for 60 "mwm to manage the display" wm_running
  fi
}
start_wm() {
  mwm >"$work/mwm.log" 2>&1 &
  wm_pid=$!
}
wm_running() { xprop -root _MOTIF_WM_INFO | grep -q '= '; }

# The visible part of every frame at thumbnail size, in grey, in frame order.
make_references() {
  local file count=0
  for file in "$frames_dir"/frame*.jpg; do
    convert "$file" -crop "$visible+0+0" +repage -resize "$thumb" -colorspace gray miff:-
    count=$((count + 1))
  done >"$work/references.miff"
  [ $count -eq 24 ] || fail "expected 24 frame files in $frames_dir, found $count"
}

# Prints the number of the frame on screen, or "none" when the screenshot matches no frame clearly
# better than all others (caught in the middle of a repaint, say).
shown_frame() {
  import -silent -window "$window" "$work/shot.png" 2>/dev/null || { echo none; return; }
  # The mean difference from each frame, one line per frame.
  convert "$work/references.miff" null: \( "$work/shot.png" -crop "$visible+2+2" +repage -resize "$thumb" \
    -colorspace gray \) -compose difference -layers composite -format '%[fx:mean*255]\n' info: |
    awk '{ d[NR - 1] = $1 }
         END { best = 0
               for (f in d) if (d[f] < d[best]) best = f
               second = -1
               for (f in d) if (f != best && (second < 0 || d[f] < second)) second = d[f]
               # Decoders differ by a level or so; the next best frame must be far further off.
               print (d[best] < 8 && 3 * d[best] < second ? best : "none") }'
}

moved_from() {
  local frame
  frame=$(shown_frame)
  [ "$frame" != none ] && [ "$frame" != "$1" ]
}

viewer_window() { window=$(xdotool search --name "^Quorvel   H-8" 2>/dev/null | head -n1) && [ -n "$window" ]; }
viewer_running() { kill -0 "$viewer_pid" 2>/dev/null; }
window_viewable() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_or_exit() { viewer_window || ! viewer_running; }

# Microseconds since the epoch.
now_us() { echo "${EPOCHREALTIME//[^0-9]/}"; }

# Waits until the same frame has been on screen for six screenshots in a row over at least 2 s (48
# frame periods at the start pace, however slow the screenshots); prints it.
settled_frame() {
  local what=$1 frame="" last="" since count=0 deadline=$((SECONDS + 60))
  since=$(now_us)
  while [ $SECONDS -lt $deadline ]; do
    frame=$(shown_frame)
    if [ "$frame" != none ] && [ "$frame" = "$last" ]; then
      count=$((count + 1))
      [ $count -ge 5 ] && [ $(($(now_us) - since)) -ge 2000000 ] && { echo "$frame"; return; }
    else
      last=$frame count=0 since=$(now_us)
    fi
  done
  fail "$what: the picture did not hold still within 60s (last frame $last)"
}

type_key() {
  timeout 30 xdotool windowfocus --sync "$window" || fail "could not give the window the keyboard focus"
  xdotool key --clearmodifiers "$1"
}

start_display
make_references

# Starts the program and waits for its window; `seconds` allows for making a fresh Wine prefix.
start_viewer() {
  local seconds=$1 start=$SECONDS
  "$wine" "$program" >"$work/wine.log" 2>&1 &
  viewer_pid=$!
  wait_for "$seconds" "the viewer window to appear" window_or_exit
  viewer_window || fail "the program ended before showing its window"
  wait_for 30 "the viewer window to be mapped" window_viewable
  pass "window up after $((SECONDS - start))s"
}

# Waits for the program to end; fails unless it ends with status 0.
expect_clean_end() {
  local what=$1 status=0
  wait_for 30 "the program to end after $what" bash -c "! kill -0 $viewer_pid 2>/dev/null"
  wait "$viewer_pid" || status=$?
  viewer_pid=""
  [ $status -eq 0 ] || fail "$what ended the program with status $status"
  pass "$what ended the program with status 0"
}

# Moves the pointer to a point of the client area.
point_at() { xdotool mousemove --window "$window" --sync "$1" "$2"; }

expect_resting_on() {
  local what=$1 expected=$2 frame
  wait_for 30 "the frame to change after $what" moved_from "$rest"
  frame=$(settled_frame "after $what")
  [ "$frame" = "$expected" ] || fail "$what went from frame $rest to $frame, not $expected"
  pass "$what stepped from frame $rest to $frame"
  rest=$frame
}

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A fresh Wine prefix is made on the first start: that takes a while.
start_viewer 150

name=$(xprop -id "$window" WM_NAME)
[ "$name" = "WM_NAME(STRING) = \"$caption\"" ] || fail "caption: $name"
pass "caption"

geometry=$(xwininfo -id "$window")
width=$(awk '/  Width:/ { print $2 }' <<<"$geometry")
height=$(awk '/  Height:/ { print $2 }' <<<"$geometry")
[ "$width x $height" = "$client_width x $client_height" ] || fail "client area is $width x $height"
pass "client area $width x $height"

# Title and border only: no window menu, no minimise or maximise button, no resize handles.
hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
decorations=$(awk -F', ' '{ print $3 }' <<<"$hints")
[ "$decorations" = 0xa ] || fail "frame decorations: $hints"
pass "frame: title and border only"

# The pointer off the window: over the picture it would set the speed.
xdotool mousemove 1590 1190

# Frames advance: screenshots show one frame after another. (Which way is for "." below to show: the
# animation runs faster than screenshots can follow.)
declare -A distinct=()
seen=() deadline=$((SECONDS + 60))
while [ ${#distinct[@]} -lt 6 ]; do
  [ $SECONDS -lt $deadline ] || fail "frames seen in 60s: ${seen[*]:-none}"
  frame=$(shown_frame)
  [ "$frame" = none ] && continue
  distinct[$frame]=1
  seen+=("$frame")
done
pass "frames advance: ${seen[*]}"

type_key asterisk
rest=$(settled_frame "after *")
pass "* halted the animation at frame $rest"

for press in 1 2; do
  type_key period
  expect_resting_on "." $(((rest + 1) % 24))
done

# A click puts the pointer in charge: each move then steps one frame, forward when the pointer goes
# down or stays level, back when it goes up.
point_at 500 300
xdotool click 1
point_at 500 310
# The first move may step twice: Windows may follow the click's release with a move of its own where
# the pointer already is, and in this mode that steps too.
wait_for 30 "the frame to change after the first move down after a click" moved_from "$rest"
first=$(settled_frame "after the first move down after a click")
steps=$(((first - rest + 24) % 24))
[ "$steps" -ge 1 ] && [ "$steps" -le 2 ] || fail "the first move down after a click went from frame $rest to $first"
pass "the first move down after a click stepped from frame $rest to $first"
rest=$first
point_at 500 320
expect_resting_on "a move down" $(((rest + 1) % 24))
point_at 600 320
expect_resting_on "a level move" $(((rest + 1) % 24))
point_at 600 200
expect_resting_on "a move up" $(((rest + 23) % 24))

xdotool click --repeat 2 --delay 40 1
expect_clean_end "a double-click"

start_viewer 60
type_key Escape
expect_clean_end "Esc"
