#!/usr/bin/env bash
# The Windows program under Wine, on a display of its own and in a network namespace of its
# own, started from a folder without media (a double-click does not choose the working
# folder): the full-screen question comes up and No gives an 800x600 window; the intro and
# the menu show their pictures, read beside the program; closing the window (Alt+F4) ends
# the program with 0. MEDIVOX_SHOT_DIR keeps the screenshots.
# Usage: program_under_wine.sh MEDIVOX_EXE SOURCE_DIR
set -uo pipefail
EXE=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
. "$E2E_SOURCE/tests/e2e/players.sh"
. "$E2E_SOURCE/tests/windows/wine_player.sh"

[ "$(id -u)" -eq 0 ] || e2e_skip "needs root to make a network namespace"
e2e_require_tools
command -v ip >/dev/null || e2e_skip "ip (iproute2) is not installed"
[ -f "$EXE" ] || { echo "FAIL: no program at $EXE"; exit 1; }

E2E_DIR=$(mktemp -d /tmp/medivox-wine.XXXXXX)
E2E_PIDS=()
NS=mvx-w-$$
DISPLAY_W=$(e2e_free_display $((600 + $$ % 300)))
PREFIX=$E2E_DIR/wineprefix
cleanup() {
  local pid
  wine_stop "$PREFIX"
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  sleep 0.2
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  ip netns del "$NS" 2>/dev/null
  if [ -n "${MEDIVOX_SHOT_DIR:-}" ]; then
    mkdir -p "$MEDIVOX_SHOT_DIR" && cp "$E2E_DIR"/*.png "$MEDIVOX_SHOT_DIR"/ 2>/dev/null
  fi
  rm -rf "$E2E_DIR"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*"
  DISPLAY=":$DISPLAY_W" import -window root "$E2E_DIR/failed.png" 2>/dev/null
  echo "--- program log"
  tail -n 20 "$E2E_DIR/game.log" 2>/dev/null
  exit 1
}

wine_private_prefix "$PREFIX" || e2e_skip "Wine cannot start here"
# Only the loopback device: whatever the program sends stays in here.
ip netns add "$NS" || e2e_skip "cannot make network namespaces here"
ip -n "$NS" link set lo up
e2e_start_display wine "$DISPLAY_W" "$NS" || fail "display"

mkdir -p "$E2E_DIR/elsewhere"
(cd "$E2E_DIR/elsewhere" && exec ip netns exec "$NS" env DISPLAY=":$DISPLAY_W" \
  WINEPREFIX="$PREFIX" "$WINE_RUN" "$EXE") >"$E2E_DIR/game.log" 2>&1 &
GAME_PID=$!
E2E_PIDS+=($GAME_PID)

e2e_wait 60 e2e_question_window "$DISPLAY_W" || fail "no full-screen question"
DISPLAY=":$DISPLAY_W" import -window "$(e2e_question_window "$DISPLAY_W")" "$E2E_DIR/question.png"
DISPLAY=":$DISPLAY_W" xdotool windowfocus --sync "$(e2e_question_window "$DISPLAY_W")" key Escape
e2e_wait 20 e2e_game_window "$DISPLAY_W" || fail "no game window"
wine_click_window "$DISPLAY_W" || fail "the window never got its 800x600 size"

# shows SHOT PICTURE LEFT,TOP X,Y...: the picture drawn 1:1 at LEFT,TOP; each point, in the
# picture's own coordinates, matches it on the screen.
shows() {
  local shot=$1 picture=$2 left=${3%,*} top=${3#*,} point x y want got
  shift 3
  for point in "$@"; do
    x=${point%,*}
    y=${point#*,}
    want=$(convert "$E2E_SOURCE/media/$picture" -format "%[hex:p{$x,$y}]" info: | cut -c1-6)
    got=$(e2e_pixels "$shot" "$((left + x)),$((top + y))")
    close_to "$got" "$want" || return 1
  done
}
close_to() {
  local a=$1 b=$2 i d
  [ ${#a} -eq 6 ] || return 1
  for i in 0 2 4; do
    d=$((16#${a:i:2} - 16#${b:i:2}))
    [ ${d#-} -le 12 ] || return 1
  done
}
# Points clear of the animated viruses and of the pointer in the bottom right corner.
intro_shown() {
  e2e_shot "$DISPLAY_W" "$E2E_DIR/intro.png" &&
    shows "$E2E_DIR/intro.png" intro.jpg 0,0 60,40 400,90 250,150 560,180 400,300 330,420 \
      480,470 400,545 200,560 700,60
}
menu_shown() {
  e2e_shot "$DISPLAY_W" "$E2E_DIR/menu.png" &&
    shows "$E2E_DIR/menu.png" hostjoin.jpg 0,0 60,40 400,60 720,120 60,560 760,330 &&
    shows "$E2E_DIR/menu.png" single.bmp 140,150 40,40 260,75 480,110 &&
    shows "$E2E_DIR/menu.png" host.jpg 315,325 30,30 85,50 140,70 &&
    shows "$E2E_DIR/menu.png" join.jpg 315,450 30,30 85,50 140,70
}

e2e_wait 20 intro_shown || fail "the intro is not shown"
echo "intro shown"
e2e_hold "$DISPLAY_W" x 0.3
e2e_wait 10 menu_shown || fail "the menu is not shown"
echo "menu shown"

# Alt+F4 closes the window: the quit message, then a clean shut-down.
window=$(e2e_game_window "$DISPLAY_W")
DISPLAY=":$DISPLAY_W" xdotool windowfocus --sync "$window" keydown alt
sleep 0.2
DISPLAY=":$DISPLAY_W" xdotool key F4
sleep 0.2
DISPLAY=":$DISPLAY_W" xdotool keyup alt
e2e_wait 15 bash -c "! kill -0 $GAME_PID 2>/dev/null" || fail "the program did not end"
wait "$GAME_PID"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "PASS"
