#!/usr/bin/env bash
# The Debian package as a player meets it: built, checked by Debian's own tools, installed
# with apt into a clean Debian 12 root, started there from an unrelated folder under Xvfb
# (its menu checked by screenshot), and removed again without a file left behind.
# Usage: package_test.sh SOURCE_DIR WORK_DIR
# Exits 77 (skipped) where a tool or root is missing; the clean root is made once and kept
# (scripts/clean-root).
set -uo pipefail
SOURCE=$(readlink -f "$1")
WORK=$2
E2E_SOURCE=$SOURCE
. "$SOURCE/tests/e2e/players.sh"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

for tool in lintian appstreamcli desktop-file-validate dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

mkdir -p "$WORK"
DIST=$WORK/dist
rm -rf "$DIST"
DEB=$(bash "$SOURCE/scripts/build-package" "$WORK/build" "$DIST") || fail "the package did not build"
echo "built $(basename "$DEB") ($(stat -c %s "$DEB") bytes)"

# Debian's checks: no lintian error, valid metadata and desktop entry.
lintian --tag-display-limit 0 "$DEB" 2>&1 | grep -v 'root privileges' | tee "$WORK/lintian.txt"
grep -q '^E: ' "$WORK/lintian.txt" && fail "lintian reports errors"
EXTRACT=$WORK/extract
rm -rf "$EXTRACT" && dpkg-deb -x "$DEB" "$EXTRACT"
appstreamcli validate --no-net "$EXTRACT"/usr/share/metainfo/*.metainfo.xml || fail "metainfo"
desktop-file-validate "$EXTRACT/usr/share/applications/medivox.desktop" || fail "desktop entry"

# A clean root of its own, on an overlay so the kept root stays clean.
[ "$(id -u)" -eq 0 ] || skip "installing into a root needs root"
e2e_require_tools
BASE=$(bash "$SOURCE/scripts/clean-root") || skip "no clean Debian root can be made here"
ROOT=$WORK/root
LAYER=$WORK/layer
MOUNTS=()
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  pkill -f "$ROOT/usr/games/medivox" 2>/dev/null
  local i
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do umount -l "${MOUNTS[i]}" 2>/dev/null; done
  rm -rf "$LAYER" "$ROOT"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
mkdir -p "$ROOT" "$LAYER/upper" "$LAYER/work"
if mount -t overlay overlay -o "lowerdir=$BASE,upperdir=$LAYER/upper,workdir=$LAYER/work" "$ROOT" \
  2>/dev/null; then
  MOUNTS+=("$ROOT")
else
  cp -a "$BASE/." "$ROOT/"
fi
for dir in proc dev tmp/.X11-unix; do
  mkdir -p "$ROOT/$dir"
done
mount -t proc proc "$ROOT/proc" && MOUNTS+=("$ROOT/proc")
mount --bind /dev "$ROOT/dev" && MOUNTS+=("$ROOT/dev")
mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix" && MOUNTS+=("$ROOT/tmp/.X11-unix")
# Downloaded packages are kept between runs, like the root itself.
ARCHIVES=${MEDIVOX_CACHE:-/var/cache/medivox}/root-archives
mkdir -p "$ARCHIVES/partial"
mount --bind "$ARCHIVES" "$ROOT/var/cache/apt/archives" && MOUNTS+=("$ROOT/var/cache/apt/archives")
cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null

in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root "$@"; }
before=$(in_root sh -c 'find /usr /etc /opt -xdev 2>/dev/null | sort')
cp "$DEB" "$ROOT/tmp/"
if ! in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$DEB")" >"$WORK/apt-install.log" 2>&1; then
  tail -20 "$WORK/apt-install.log"
  if grep -qE 'Temporary failure resolving|Could not resolve|Failed to fetch' "$WORK/apt-install.log"; then
    skip "the root cannot reach Debian's archive"
  fi
  fail "apt install of the package"
fi
echo "installed with: $(grep -c '^Unpacking' "$WORK/apt-install.log") packages unpacked"

# Started from / in a network namespace of its own, as a player starts it from a menu.
display=$((600 + $$ % 90))
while [ -e "/tmp/.X$display-lock" ] && [ $display -lt 699 ]; do display=$((display + 1)); done
E2E_DIR=$WORK
E2E_PIDS=()
e2e_start_display package "$display" || fail "no display"
XVFB_PID=${E2E_PIDS[0]}
(cd / && exec unshare --net chroot "$ROOT" env -i PATH=/usr/bin:/bin:/usr/games HOME=/root \
   DISPLAY=":$display" SDL_AUDIODRIVER=dummy sh -c 'cd / && exec medivox') \
  >"$WORK/game.log" 2>&1 &
GAME_PID=$!
e2e_wait 30 e2e_question_window "$display" || fail "no full-screen question ($(cat "$WORK/game.log"))"
DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_question_window "$display")" key Escape
e2e_wait 20 e2e_game_window "$display" || fail "no game window"
DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_game_window "$display")"
e2e_hold "$display" space 0.3
sleep 1
SHOT=$WORK/installed-menu.png
e2e_shot "$display" "$SHOT"
# The menu's single-player button, drawn from the installed pictures.
expected=$(convert "$SOURCE/media/single.bmp" -format "%[hex:p{260,75}]" info: | cut -c1-6)
got=$(e2e_pixels "$SHOT" 400,225)
close() {
  local a=$1 b=$2 i
  for i in 0 2 4; do
    local d=$((16#${a:i:2} - 16#${b:i:2}))
    [ ${d#-} -le 24 ] || return 1
  done
}
close "$got" "$expected" || fail "no menu on the screen ($got, not $expected); see $SHOT"
echo "the installed game shows its menu (screenshot $SHOT)"
e2e_hold "$display" Escape 0.3
e2e_wait 20 bash -c "! kill -0 $GAME_PID 2>/dev/null" || fail "Esc on the menu did not quit"

# Removed: none of its files, and none of its folders, stay.
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q medivox >"$WORK/apt-remove.log" 2>&1 ||
  fail "apt remove"
left=$(dpkg-deb -c "$DEB" | awk '{print substr($6, 2)}' | sed 's#/$##' | while read -r path; do
  [ -e "$ROOT$path" ] || continue
  grep -qxF "$path" <<<"$before" || echo "$path"
done)
[ -z "$left" ] || fail "left behind after removal: $left"
echo PASS
