#!/usr/bin/env bash
# The program ended while an error box is up. SDL shows the box from a forked child, which
# used to keep the box, the game's socket and with it UDP port 4000 after the game was gone.
#   term: SIGTERM ends the program through its shut-down, exit 0, and the box goes with it.
#   kill: SIGKILL leaves SDL's child and its box behind, but the port is free.
# The box is the first "Bad Attack" of a match: the program hosts in a network namespace of
# this test's own, a fake joiner there joins and sends one attack of 9, and Down brings the
# capsule down so the attack falls. On an Xvfb display; every process is ended on exit.
# Usage: box_signals.sh GAME_BINARY SOURCE_DIR
set -uo pipefail
E2E_GAME=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
. "$E2E_SOURCE/tests/e2e/players.sh"

[ "$(id -u)" -eq 0 ] || e2e_skip "needs root for a network namespace of its own"
e2e_require_tools
for tool in unshare nsenter xwininfo; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed"
done
unshare --net true 2>/dev/null || e2e_skip "cannot make a network namespace here"

E2E_DIR=$(mktemp -d /tmp/medivox-box.XXXXXX)
E2E_PIDS=()
cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$E2E_DIR"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

FAILURES=0
fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

error_box() {
  DISPLAY=":$1" xwininfo -root -tree | awk '/"Error"/ {print $1; exit}' | grep .
}
no_error_box() { ! error_box "$1"; }

# A joiner that speaks the wire format and nothing else: the join request, then one attack
# of 9 halves from the same socket, as a peer built from the rules might send it.
fake_joiner() {
  nsenter -t "$1" -n /usr/bin/python3 - <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(5)
s.sendto(b"RkwpzRkq", ("127.0.0.1", 4000))
answer, host = s.recvfrom(64)
if not answer.startswith(b"RkwpzRkq"):
    sys.exit("no answer")
s.sendto(struct.pack("<iB", 0, 9), host)
PY
}

# port_free PID: UDP port 4000 can be bound in the namespace of that process.
port_free() {
  nsenter -t "$1" -n /usr/bin/python3 -c '
import socket
socket.socket(socket.AF_INET, socket.SOCK_DGRAM).bind(("", 4000))'
}

# box_up DISPLAY: a game hosting in a namespace of its own, a fake joiner's bad attack
# fallen, its box on the screen. Sets GAME_PID.
box_up() {
  local display=$1 attempt
  # A game that connects while Xvfb resets (its last client just left) finds no display
  # and ends at once: start it again.
  for attempt in 1 2 3; do
    (cd "$E2E_SOURCE" && exec unshare --net bash -c 'ip link set lo up && exec "$0" "$@"' env \
       DISPLAY=":$display" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$E2E_GAME") \
      >"$E2E_DIR/game.log" 2>&1 &
    GAME_PID=$!
    E2E_PIDS+=("$GAME_PID")
    e2e_wait 120 e2e_game_started "$display" "$GAME_PID"
    kill -0 "$GAME_PID" 2>/dev/null || ! grep -q "no display" "$E2E_DIR/game.log" || continue
    break
  done
  e2e_question_window "$display" >/dev/null || { echo "no full-screen question"; return 1; }
  DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_question_window "$display")" key Escape
  e2e_wait 60 e2e_game_window "$display" || { echo "no game window"; return 1; }
  DISPLAY=":$display" xdotool mousemove --window "$(e2e_game_window "$display")" 790 590
  e2e_wait 120 e2e_screen_is "$display" intro || { echo "no intro"; return 1; }
  e2e_press_until "$display" space 60 menu || { echo "no menu"; return 1; }
  e2e_press_until "$display" h 60 waiting || { echo "not hosting"; return 1; }
  fake_joiner "$GAME_PID" || { echo "the fake joiner got no answer"; return 1; }
  e2e_wait 30 e2e_screen_is "$display" playing || { echo "not playing"; return 1; }
  # Down until the capsule lands and the attack falls.
  e2e_key "$display" keydown Down
  e2e_wait 60 error_box "$display"
  local shown=$?
  e2e_key "$display" keyup Down 2>/dev/null
  [ $shown -eq 0 ] || { echo "no Bad Attack box"; return 1; }
}

# children PID: the processes it forked (SDL's box child among them).
children() { ps --ppid "$1" -o pid= | tr -d ' '; }

display=$(e2e_free_display $((820 + $$ % 100)))
e2e_start_display box "$display" || { echo "FAIL: no display"; exit 1; }

# SIGTERM: the program ends through its shut-down with 0; box and child go with it.
if box_up "$display"; then
  kids=$(children "$GAME_PID")
  [ -n "$kids" ] || fail "term: the box has no child process (SDL no longer forks?)"
  kill -TERM "$GAME_PID"
  if e2e_wait 20 bash -c "! kill -0 $GAME_PID"; then
    wait "$GAME_PID"
    status=$?
    [ $status -eq 0 ] || fail "term: exit code $status"
  else
    fail "term: still running 20 s after SIGTERM"
  fi
  e2e_wait 10 no_error_box "$display" || fail "term: the box is still up"
  for kid in $kids; do
    kill -0 "$kid" 2>/dev/null || continue
    fail "term: child $kid still running"
    kill -9 "$kid"
  done
  kill -9 "$GAME_PID" 2>/dev/null
  echo "term: checked"
else
  fail "term: the box did not come up"
fi

# SIGKILL: nothing of the program runs any more; SDL's child keeps its box, not the port.
if box_up "$display"; then
  kids=$(children "$GAME_PID")
  kill -KILL "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  alive=""
  for kid in $kids; do kill -0 "$kid" 2>/dev/null && alive=$kid; done
  if [ -z "$alive" ]; then
    fail "kill: no child left to check (SDL no longer forks?)"
  else
    E2E_PIDS+=("$alive")
    port_free "$alive" || fail "kill: the child left behind holds UDP port 4000"
    kill -9 "$alive"
  fi
  echo "kill: checked"
else
  fail "kill: the box did not come up"
fi

if [ $FAILURES -ne 0 ]; then
  echo "--- game.log"
  tail -n 20 "$E2E_DIR/game.log"
  exit 1
fi
echo PASS
