#!/usr/bin/env bash
# The real program on broken ground: no media, media cut to half their size, media full of
# garbage, hostile media (FIFOs, a folder and a device under media names, forged and huge
# pictures, huge sounds), no sound device, no display. Each case runs in a temporary folder
# of its own.
#   headless: SDL's dummy display. The program must still be running after 2 s (the hostile
#             media: 8 s), report exactly the expected errors on stderr ("Error: <text>"
#             where no box can be shown) and nothing from the sanitizers, and end through its
#             shut-down with 0 on SIGTERM (a start-up stuck on a file would not). The hostile
#             media may cost at most 64 MB more at the peak than the intact ones. Without any
#             display the program must end, 0.
#   display:  an Xvfb display, the program in a network namespace of its own (hosting binds
#             the game's port). The expected error boxes must come up and be dismissed; then
#             intro, menu and either H (host) and Escape on the waiting screen, or S (play),
#             Down held until the board is lost, and Q: the program ends, 0.
# Usage: program_faults.sh GAME_BINARY SOURCE_DIR headless|display
set -uo pipefail
GAME=$(readlink -f "$1")
SOURCE=$(readlink -f "$2")
MODE=${3:-headless}
WORK=$(mktemp -d /tmp/medivox-faults.XXXXXX)
E2E_DIR=$WORK
E2E_PIDS=()
. "$SOURCE/tests/e2e/players.sh"

cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  sleep 0.2
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

FAILURES=0
fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

[ -x "$GAME" ] || { echo "FAIL: no program at $GAME"; exit 1; }
# A copy of its own, so the media beside the built program do not stand in for the case's.
cp "$GAME" "$WORK/medivox"
GAME=$WORK/medivox

MP3_ERROR='^Error: media\\mp3\\[^\\]+\.mp3 is in an invalid mp3 format$'
SOUND_ERROR='^Error: couldn'"'"'t start sound$'
# name | media | sound driver | way out on a display | expected error line (extended regex)
CASES=(
  "intact|intact|dummy|host|"
  "no-media|none|dummy|play|^Error: no media folder found; looked in "
  "truncated-media|truncated|dummy|play|"
  "garbage-media|garbage|dummy|play|$MP3_ERROR"
  "hostile-media|hostile|dummy|play|"
  "no-sound-device|intact|medivox-no-such-driver|play|$SOUND_ERROR"
)

# make_media KIND FOLDER: the folder gets media/ as the case wants it.
make_media() {
  local f size
  [ "$1" = none ] && return 0
  # Copies, never links: the source media must stay as they are.
  cp -rL "$SOURCE/media" "$2/media"
  [ "$1" = hostile ] && { make_hostile_media "$2/media"; return; }
  while IFS= read -r -d '' f; do
    size=$(stat -c %s "$f")
    case $1 in
      truncated) truncate -s $((size / 2)) "$f" ;;
      garbage) yes 'neither picture nor sound ' | head -c "$size" >"$f" ;;
    esac
  done < <(find "$2/media" -type f -print0)
}

# make_hostile_media MEDIA_FOLDER
make_hostile_media() {
  local f
  # Where files should be: FIFOs (an open would wait for a writer for ever), a folder, a device.
  for f in intro.jpg red.bmp wavs/lose.wav mp3/music1.mp3; do
    rm -f "$1/$f"
    mkfifo "$1/$f"
  done
  rm -f "$1/join.jpg" "$1/host.jpg"
  mkdir "$1/join.jpg"
  ln -s /dev/zero "$1/host.jpg"
  truncate -s 500M "$1/wavs/win.wav"
  /usr/bin/python3 - "$1" <<'PY'
import os, struct, sys
media = sys.argv[1]
# Headers claiming 8192 x 8192 and 2048 x 2048 over a small picture's data, end marker kept.
jpeg = bytearray(open(os.path.join(media, "waiting.jpg"), "rb").read())
sof = next(i for i in range(2, len(jpeg) - 9) if jpeg[i] == 0xFF and jpeg[i + 1] in (0xC0, 0xC2))
for name, side in (("waiting.jpg", 8192), ("nogames.jpg", 2048)):
    jpeg[sof + 5:sof + 9] = struct.pack(">HH", side, side)
    open(os.path.join(media, name), "wb").write(jpeg)
# Pictures as large as one may be: more of them than the table takes together.
side = 2048
row = bytes(range(256)) * (side * 3 // 256)
pixels = row * side
header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
header += struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
for name in ("background1.bmp", "redvirus1.bmp", "bluevirus1.bmp", "generic.bmp"):
    open(os.path.join(media, name), "wb").write(header + pixels)
# An effect that would grow past its bound in the mixer's format: 1 kHz, 8 bits, 1 MB.
frames = 1 << 20
wav = b"RIFF" + struct.pack("<I", 36 + frames) + b"WAVE"
wav += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 1000, 1000, 1, 8)
wav += b"data" + struct.pack("<I", frames) + bytes([128]) * frames
open(os.path.join(media, "wavs", "clear.wav"), "wb").write(wav)
PY
}

# check_stderr CASE FILE EXPECTED: no sanitizer report, and the error lines expected.
check_stderr() {
  local name=$1 file=$2 expected=$3 errors
  if grep -qE 'ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: ' "$file"; then
    fail "$name: sanitizer report"
    grep -E -A12 'Sanitizer|runtime error' "$file" | head -40
  fi
  errors=$(grep '^Error: ' "$file")
  if [ -z "$expected" ]; then
    [ -z "$errors" ] || fail "$name: unexpected errors: $errors"
  elif [ "$(grep -c . <<<"$errors")" -ne 1 ] || ! grep -qE "$expected" <<<"$errors"; then
    fail "$name: expected one error like /$expected/, got: ${errors:-nothing}"
  fi
}

# alive_for SECONDS PID: polled, so a crash shows at once.
alive_for() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.1
  done
  kill -0 "$2" 2>/dev/null
}

# ends_within SECONDS PID: waits for the program to end; its exit code in ENDED_WITH.
ends_within() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$2" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
  wait "$2"
  ENDED_WITH=$?
}

# A small quarantine: freed memory counts at the peak only briefly, as without the sanitizer.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1

# The peak resident memory of each headless case, in kB.
declare -A PEAK_KB=()
# What the hostile media may cost beyond the intact ones: the program's whole bound is 100 MB,
# and a release build with the intact media takes about 32 MB here.
HOSTILE_EXTRA_KB=$((64 * 1024))

headless_case() {
  local name=$1 media=$2 sound=$3 expected=$4 dir=$WORK/$1 pid settle=2
  mkdir -p "$dir"
  make_media "$media" "$dir"
  # The sanitized build decodes the largest pictures slowly: let start-up end first.
  [ "$media" = hostile ] && settle=8
  (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy \
     SDL_AUDIODRIVER="$sound" "$GAME") >"$dir/out" 2>"$dir/err" &
  pid=$!
  E2E_PIDS+=("$pid")
  if alive_for "$settle" "$pid"; then
    PEAK_KB[$name]=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    kill -TERM "$pid"
    if ! ends_within 20 "$pid"; then
      fail "$name: still running 20 s after SIGTERM"
      kill -9 "$pid" 2>/dev/null
    elif [ "$ENDED_WITH" -ne 0 ]; then
      fail "$name: exit code $ENDED_WITH after SIGTERM"
    fi
  else
    wait "$pid"
    fail "$name: the program ended within $settle s (exit $?)"
  fi
  check_stderr "$name" "$dir/err" "$expected"
  echo "$name: checked (peak ${PEAK_KB[$name]:-?} kB)"
}

# No display at all: nothing to play on, so the program ends by itself, with 0.
no_display_case() {
  local dir=$WORK/no-display pid
  if compgen -G '/dev/dri/card*' >/dev/null; then
    echo "no-display: skipped, a graphics device here may serve as a display"
    return 0
  fi
  mkdir -p "$dir"
  make_media intact "$dir"
  (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
     SDL_AUDIODRIVER=dummy "$GAME") >"$dir/out" 2>"$dir/err" &
  pid=$!
  E2E_PIDS+=("$pid")
  if ! ends_within 30 "$pid"; then
    fail "no-display: the program is still running without a display"
  elif [ "$ENDED_WITH" -ne 0 ]; then
    fail "no-display: exit code $ENDED_WITH"
  fi
  check_stderr no-display "$dir/err" ""
  echo "no-display: checked"
}

error_box() {
  DISPLAY=":$1" xwininfo -root -tree | awk '/"Error"/ {print $1; exit}' | grep .
}

# lose_and_quit DISPLAY PID: Down held drops capsule after capsule onto the spawn column
# until the board is lost; Q on the loss screen ends the program.
lose_and_quit() {
  local deadline=$((SECONDS + 60))
  e2e_key "$1" keydown Down
  while kill -0 "$2" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    e2e_hold "$1" q 0.2
    sleep 0.3
  done
  e2e_key "$1" keyup Down 2>/dev/null
}

display_case() {
  local name=$1 media=$2 sound=$3 route=$4 expected=$5 display=$6 dir=$WORK/$1 pid boxes=0 want=0
  local box
  mkdir -p "$dir"
  make_media "$media" "$dir"
  [ -n "$expected" ] && want=1
  (cd "$dir" && exec unshare --net env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$display" \
     SDL_AUDIODRIVER="$sound" "$GAME") >"$dir/out" 2>"$dir/err" &
  pid=$!
  E2E_PIDS+=("$pid")
  if ! e2e_wait 30 e2e_question_window "$display"; then
    fail "$name: no full-screen question"
    return
  fi
  DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_question_window "$display")" key Escape
  # The boxes come up one after the other during start-up; each waits for its OK.
  while [ $boxes -lt $want ] && e2e_wait 20 error_box "$display"; do
    box=$(error_box "$display")
    DISPLAY=":$display" xdotool windowfocus --sync "$box" key Return
    e2e_wait 10 bash -c "! DISPLAY=:$display xwininfo -id $box >/dev/null 2>&1"
    boxes=$((boxes + 1))
  done
  [ $boxes -eq $want ] || fail "$name: $boxes error boxes, $want expected"
  e2e_wait 20 e2e_game_window "$display" || fail "$name: no game window"
  DISPLAY=":$display" xdotool mousemove --window "$(e2e_game_window "$display")" 790 590
  # Any key leaves the intro; the menu takes keys after its input delay.
  e2e_hold "$display" space 0.3
  sleep 0.3
  if [ "$route" = host ]; then
    e2e_hold "$display" h 0.5
    sleep 0.3
    error_box "$display" >/dev/null && fail "$name: an unexpected error box"
    # Esc leaves the waiting screen for the menu; a second Esc there quits.
    e2e_hold "$display" Escape 0.3
    sleep 0.3
    e2e_hold "$display" Escape 0.3
  else
    e2e_hold "$display" s 0.5
    error_box "$display" >/dev/null && fail "$name: an unexpected error box"
    lose_and_quit "$display" "$pid"
  fi
  if ! ends_within 20 "$pid"; then
    fail "$name: did not quit ($route)"
  elif [ "$ENDED_WITH" -ne 0 ]; then
    fail "$name: exit code $ENDED_WITH"
  fi
  # A box shown on the display writes nothing to stderr.
  check_stderr "$name" "$dir/err" ""
  echo "$name: checked"
}

case $MODE in
  headless)
    for c in "${CASES[@]}"; do
      IFS='|' read -r name media sound _ expected <<<"$c"
      headless_case "$name" "$media" "$sound" "$expected"
    done
    if [ -n "${PEAK_KB[intact]:-}" ] && [ -n "${PEAK_KB[hostile-media]:-}" ] &&
      [ "${PEAK_KB[hostile-media]}" -gt $((PEAK_KB[intact] + HOSTILE_EXTRA_KB)) ]; then
      fail "hostile-media: peak ${PEAK_KB[hostile-media]} kB, intact ${PEAK_KB[intact]} kB"
    fi
    no_display_case
    ;;
  display)
    [ "$(id -u)" -eq 0 ] || e2e_skip "needs root for a network namespace of its own"
    e2e_require_tools
    for tool in unshare xwininfo; do
      command -v "$tool" >/dev/null || e2e_skip "$tool is not installed"
    done
    unshare --net true 2>/dev/null || e2e_skip "cannot make a network namespace here"
    # Clear of the numbers the end-to-end tests take.
    display=$((700 + $$ % 200))
    while [ -e "/tmp/.X$display-lock" ] && [ $display -lt 999 ]; do display=$((display + 1)); done
    e2e_start_display faults "$display" || { echo "FAIL: no display"; exit 1; }
    for c in "${CASES[@]}"; do
      IFS='|' read -r name media sound route expected <<<"$c"
      display_case "$name" "$media" "$sound" "$route" "$expected" "$display"
    done
    ;;
  *)
    echo "usage: program_faults.sh GAME_BINARY SOURCE_DIR headless|display"
    exit 2
    ;;
esac

[ $FAILURES -eq 0 ] || exit 1
echo PASS
