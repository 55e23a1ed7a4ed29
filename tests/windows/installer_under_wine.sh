#!/usr/bin/env bash
# The Windows installer as a player meets it, under Wine: made from the unpacked release,
# run silently (/S), the installed game started from the Start-menu folder's target on a
# display of its own and in a network namespace of its own (its menu checked by screenshot),
# then removed by its uninstaller (/S): nothing of it left in Program Files, the Start menu
# or the uninstall list. MEDIVOX_SHOT_DIR keeps the screenshot.
# Usage: installer_under_wine.sh UNPACKED_RELEASE_DIR SOURCE_DIR
set -uo pipefail
RELEASE=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
. "$E2E_SOURCE/tests/e2e/players.sh"
. "$E2E_SOURCE/tests/windows/wine_player.sh"

[ "$(id -u)" -eq 0 ] || e2e_skip "needs root to make a network namespace"
e2e_require_tools
command -v makensis >/dev/null || e2e_skip "makensis (nsis) is not installed"
command -v ip >/dev/null || e2e_skip "ip (iproute2) is not installed"

E2E_DIR=$(mktemp -d /tmp/medivox-setup.XXXXXX)
E2E_PIDS=()
NS=mvx-s-$$
DISPLAY_W=$(e2e_free_display $((700 + $$ % 200)))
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
  tail -n 20 "$E2E_DIR"/*.log 2>/dev/null
  exit 1
}

SETUP=$(bash "$E2E_SOURCE/scripts/windows-installer" "$RELEASE" "$E2E_DIR") || fail "makensis"
echo "made $(basename "$SETUP") ($(stat -c %s "$SETUP") bytes)"
wine_private_prefix "$PREFIX" || e2e_skip "Wine cannot start here"
ip netns add "$NS" || e2e_skip "cannot make network namespaces here"
ip -n "$NS" link set lo up
in_wine() { ip netns exec "$NS" env WINEPREFIX="$PREFIX" "$WINE_RUN" "$@"; }
settle() { ip netns exec "$NS" env WINEPREFIX="$PREFIX" timeout 60 "$(wine_server)" -w; }

INSTALLED="$PREFIX/drive_c/Program Files/Medivox"
SHORTCUT="$PREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Medivox/Medivox.lnk"
KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Medivox'

in_wine "$SETUP" /S >"$E2E_DIR/setup.log" 2>&1 || fail "the installer failed"
settle
[ -f "$INSTALLED/medivox.exe" ] || fail "no medivox.exe in Program Files"
[ -f "$INSTALLED/media/intro.jpg" ] || fail "no media in Program Files"
[ -f "$SHORTCUT" ] || fail "no Start-menu shortcut"
in_wine reg query "$KEY" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' ||
  fail "no entry in the uninstall list"
echo "installed: program, media, shortcut, uninstall entry"

# The installed game, started from another folder as the shortcut starts it.
e2e_start_display setup "$DISPLAY_W" "$NS" || fail "display"
mkdir -p "$E2E_DIR/elsewhere"
(cd "$E2E_DIR/elsewhere" && exec ip netns exec "$NS" env DISPLAY=":$DISPLAY_W" \
  WINEPREFIX="$PREFIX" "$WINE_RUN" "$INSTALLED/medivox.exe") >"$E2E_DIR/game.log" 2>&1 &
GAME_PID=$!
E2E_PIDS+=($GAME_PID)
e2e_wait 180 e2e_question_window "$DISPLAY_W" || fail "no full-screen question"
DISPLAY=":$DISPLAY_W" xdotool windowfocus --sync "$(e2e_question_window "$DISPLAY_W")" key Escape
e2e_wait 30 e2e_game_window "$DISPLAY_W" || fail "no game window"
wine_click_window "$DISPLAY_W" || fail "the window never got its 800x600 size"
e2e_hold "$DISPLAY_W" x 0.3
single=$(convert "$E2E_SOURCE/media/single.bmp" -format "%[hex:p{260,75}]" info: | cut -c1-6)
menu_shown() {
  e2e_shot "$DISPLAY_W" "$E2E_DIR/installed-windows.png" || return 1
  local got i d
  got=$(e2e_pixels "$E2E_DIR/installed-windows.png" 400,225)
  [ ${#got} -eq 6 ] || return 1
  for i in 0 2 4; do
    d=$((16#${got:i:2} - 16#${single:i:2}))
    [ ${d#-} -le 16 ] || return 1
  done
}
e2e_wait 20 menu_shown || fail "the installed game does not show its menu"
echo "the installed game shows its menu"
wine_stop "$PREFIX"
wait "$GAME_PID" 2>/dev/null

in_wine "$INSTALLED/uninstall.exe" /S >"$E2E_DIR/uninstall.log" 2>&1
settle
# The uninstaller runs from a copy of itself; give it the moment it takes.
e2e_wait 30 bash -c "[ ! -e '$INSTALLED' ]" || fail "Program Files still holds: $(ls "$INSTALLED")"
[ ! -e "$SHORTCUT" ] || fail "the Start-menu shortcut is still there"
in_wine reg query "$KEY" >/dev/null 2>&1 && fail "the uninstall entry is still there"
echo "removed: nothing left"
echo PASS
