# Helpers for tests that run the Windows build under Wine, sourced after players.sh.
# Each test gets a Wine prefix of its own, so its wineserver (which owns the program's
# sockets) starts inside the test's network namespace, never in the machine's.

WINE_RUN="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-run"

# wine_private_prefix DIR: a prefix for this test alone, made in a moment from the cached
# one: the read-only bulk hard-linked, what Wine or the game writes copied.
wine_private_prefix() {
  local cached
  cached=$("$WINE_RUN" --prefix) || return $?
  cp -al "$cached" "$1" || return 1
  local hive
  for hive in "$1"/*.reg; do cp --remove-destination "$cached/$(basename "$hive")" "$hive"; done
  # The user's folders (where the game keeps its settings) are copied too.
  rm -rf "$1/drive_c/users"
  cp -a "$cached/drive_c/users" "$1/drive_c/users"
  rm -f "$1/.complete"
}

# wine_stop PREFIX: ends every program of the prefix and its wineserver.
wine_stop() {
  [ -d "${1:-}" ] || return 0
  WINEPREFIX=$1 timeout 10 "$(wine_server)" -k 2>/dev/null
  return 0
}

wine_server() {
  local loader
  loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
  echo "$(dirname "$(readlink -f "$loader")")/wineserver"
}

# wine_use_for PLAYER EXE PREFIX: that player of the match runs EXE under Wine, from a
# working folder of its own (the program finds its media beside itself), and is clicked
# once so that Wine gives its window the keyboard.
wine_use_for() {
  WINE_PLAYER=$1
  WINE_EXE=$2
  WINE_PREFIX=$3
  WINE_CWD=$E2E_DIR/wine-cwd
  mkdir -p "$WINE_CWD"
  e2e_game_command() {
    if [ "$1" = "$WINE_PLAYER" ]; then
      E2E_COMMAND=(env -C "$WINE_CWD" WINEPREFIX="$WINE_PREFIX" "$WINE_RUN" "$WINE_EXE")
    else
      E2E_COMMAND=("$E2E_GAME")
    fi
  }
  e2e_window_ready() {
    [ "$1" = "$WINE_PLAYER" ] || return 0
    wine_click_window "$2"
  }
}

# wine_window_sized DISPLAY: the game window has its final 800x600 size.
wine_window_sized() {
  DISPLAY=":$1" xwininfo -id "$(e2e_game_window "$1")" | grep -q 'geometry 800x600'
}

# wine_click_window DISPLAY: once the window has its final size, a click in a corner of
# the picture that no check reads; Wine gives the keyboard to the window clicked.
wine_click_window() {
  local window
  e2e_wait 30 wine_window_sized "$1" || return 1
  window=$(e2e_game_window "$1") || return 1
  DISPLAY=":$1" xdotool mousemove --window "$window" 790 590 click 1
  sleep 0.3
}
