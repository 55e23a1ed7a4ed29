# Helpers for end-to-end tests: the real program on its own X display, driven with
# xdotool and read back from screenshots. Sourced by the tests.

e2e_skip() { echo "SKIP: $*"; exit 77; }

e2e_require_tools() {
  local tool
  for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || e2e_skip "$tool is not installed"
  done
}

# e2e_wait SECONDS COMMAND...: retries the command until it succeeds or time runs out.
e2e_wait() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# e2e_free_display FIRST: the first display number from FIRST on that no X server holds.
e2e_free_display() {
  local display=$1
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
  done
  echo "$display"
}

# e2e_start_display NAME DISPLAY [NETNS]
e2e_start_display() {
  local name=$1 display=$2 ns=${3:-}
  ${ns:+ip netns exec "$ns"} Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp \
    >"$E2E_DIR/$name.xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  # The socket appears before the server answers: wait for an answer.
  e2e_wait 30 ${ns:+ip netns exec "$ns"} env DISPLAY=":$display" xdotool getdisplaygeometry ||
    { echo "Xvfb :$display did not start"; return 1; }
}

# How a player's program starts (E2E_COMMAND) and what its window needs before it takes
# keys. A test may redefine both per player: the Windows build runs under Wine.
e2e_game_command() { E2E_COMMAND=("$E2E_GAME"); }
e2e_window_ready() { :; }

# e2e_start_game NAME DISPLAY [NETNS]: starts the game in the source tree (for media/),
# answers the full-screen question with No and gives the window the keyboard.
e2e_start_game() {
  local name=$1 display=$2 ns=${3:-} attempt pid
  e2e_game_command "$name"
  # Xvfb resets when its last client leaves (a game that quit, a screenshot); a game that
  # connects in that moment finds no display and ends at once. Then it is started again.
  for attempt in 1 2 3; do
    (cd "$E2E_SOURCE" && exec ${ns:+ip netns exec "$ns"} env DISPLAY=":$display" \
       SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "${E2E_COMMAND[@]}") \
      >"$E2E_DIR/$name.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    eval "E2E_GAME_PID_$name=$pid"
    # Generous: a loaded machine running the sanitized build starts slowly.
    e2e_wait 120 e2e_game_started "$display" "$pid"
    e2e_question_window "$display" >/dev/null && break
    if kill -0 "$pid" 2>/dev/null || ! grep -q "no display" "$E2E_DIR/$name.log"; then
      echo "$name: no full-screen question"
      return 1
    fi
    wait "$pid" 2>/dev/null
    echo "$name: found no display (attempt $attempt)"
  done
  e2e_question_window "$display" >/dev/null || { echo "$name: no full-screen question"; return 1; }
  DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_question_window "$display")" key Escape
  e2e_wait 60 e2e_game_window "$display" || { echo "$name: no game window"; return 1; }
  # The pointer inside the window, where keys go whatever the focus, and in a corner of
  # the picture that no check reads.
  DISPLAY=":$display" xdotool mousemove --window "$(e2e_game_window "$display")" 790 590
  e2e_window_ready "$name" "$display"
  DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_game_window "$display")"
}

# e2e_game_started DISPLAY PID: the full-screen question is up, or the game has ended.
e2e_game_started() { e2e_question_window "$1" || ! kill -0 "$2" 2>/dev/null; }

# The message box is not found by xdotool's search; xwininfo lists it.
e2e_question_window() {
  DISPLAY=":$1" xwininfo -root -tree | awk '/"Initialize D3D"/ {print $1; exit}' | grep .
}

e2e_game_window() {
  DISPLAY=":$1" xdotool search --name "^Medivox$" | head -n 1 | grep .
}

# e2e_key DISPLAY keydown|keyup KEY: to the game window, focused first.
e2e_key() {
  local window
  window=$(e2e_game_window "$1") || return 1
  DISPLAY=":$1" xdotool windowfocus --sync "$window" "$2" "$3"
}

# e2e_hold DISPLAY KEY SECONDS: the game reads held keys once a frame, so hold them.
e2e_hold() {
  e2e_key "$1" keydown "$2"
  sleep "$3"
  e2e_key "$1" keyup "$2"
}

# e2e_shot DISPLAY FILE: the game window's 800x600 picture. Fails where there is no game
# window: import with no window would wait for a click, and the test would hang.
e2e_shot() {
  local window
  window=$(e2e_game_window "$1") || return 1
  DISPLAY=":$1" timeout 20 import -window "$window" "$2" 2>/dev/null
}

# e2e_pixels FILE X,Y...: the colours there as RRGGBB, one per line.
e2e_pixels() {
  local file=$1 format="" point
  shift
  for point in "$@"; do format+="%[hex:p{$point}]\n"; done
  convert "$file" -format "$format" info: | cut -c1-6
}

# e2e_ref FILE X,Y: the colour of a picture in E2E_SOURCE/media there, as RRGGBB.
e2e_ref() { convert "$E2E_SOURCE/media/$1" -format "%[hex:p{$2}]" info: | cut -c1-6; }

# e2e_close_to RRGGBB RRGGBB: pictures are drawn 1:1, but allow a little for the renderer's
# rounding.
e2e_close_to() {
  local a=$1 b=$2 i d
  for i in 0 2 4; do
    d=$((16#${a:i:2} - 16#${b:i:2}))
    [ ${d#-} -le 12 ] || return 1
  done
}

# e2e_screen_is DISPLAY NAME...: one screenshot shows one of the screens named (intro, menu,
# waiting, no-games, playing), each told by points where it differs from every other screen.
e2e_screen_is() {
  local display=$1 shot=$E2E_DIR/screen-$1.png points name
  shift
  if [ -z "${E2E_SCREEN_REFS:-}" ]; then
    E2E_SCREEN_REFS=("$(e2e_ref intro.jpg 400,100)" "$(e2e_ref intro.jpg 400,375)"
      "$(e2e_ref host.jpg 85,50)" "$(e2e_ref waiting.jpg 300,80)" "$(e2e_ref nogames.jpg 290,50)"
      "$(e2e_ref background1.bmp 150,60)")
  fi
  e2e_shot "$display" "$shot" || return 1
  mapfile -t points < <(e2e_pixels "$shot" 400,100 400,375 400,230 400,200 150,60)
  for name in "$@"; do
    case $name in
      intro) e2e_close_to "${points[0]}" "${E2E_SCREEN_REFS[0]}" &&
        e2e_close_to "${points[1]}" "${E2E_SCREEN_REFS[1]}" ;;
      menu) e2e_close_to "${points[1]}" "${E2E_SCREEN_REFS[2]}" ;;
      waiting) e2e_close_to "${points[2]}" "${E2E_SCREEN_REFS[3]}" ;;
      no-games) e2e_close_to "${points[3]}" "${E2E_SCREEN_REFS[4]}" ;;
      playing) e2e_close_to "${points[4]}" "${E2E_SCREEN_REFS[5]}" ;;
      *) false ;;
    esac && return 0
  done
  return 1
}

# e2e_press_until DISPLAY KEY SECONDS SCREEN...: the key held for a few frames, again and
# again, until one of the screens shows. The game reads keys as held state once a frame.
e2e_press_until() {
  local display=$1 key=$2 deadline=$((SECONDS + $3))
  shift 3
  until e2e_screen_is "$display" "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    e2e_hold "$display" "$key" 0.3
    sleep 0.3
  done
}
