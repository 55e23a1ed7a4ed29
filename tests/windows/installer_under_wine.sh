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
# Wine's desktop process outlives the programs; end it, so the next program starts its own
# on the display it is given.
settle() { wine_stop "$PREFIX"; }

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

# The installed game, started from another folder as the shortcut starts it: the same
# checks as the unpacked release gets (question, intro, menu by screenshot, Alt+F4).
bash "$E2E_SOURCE/tests/windows/program_under_wine.sh" "$INSTALLED/medivox.exe" "$E2E_SOURCE" ||
  fail "the installed game did not start and show its menu"
echo "the installed game shows its menu"

in_wine "$INSTALLED/uninstall.exe" /S >"$E2E_DIR/uninstall.log" 2>&1
# The uninstaller runs on from a copy of itself after the one started returns: wait for it.
e2e_wait 60 bash -c "[ ! -e '$INSTALLED' ]" || fail "Program Files still holds: $(ls "$INSTALLED")"
settle
[ ! -e "$SHORTCUT" ] || fail "the Start-menu shortcut is still there"
in_wine reg query "$KEY" >/dev/null 2>&1 && fail "the uninstall entry is still there"
echo "removed: nothing left"
echo PASS
