#!/usr/bin/env bash
# The computer opponent, as a player meets it and as a tool:
#   menu   the real program under Xvfb, in a network namespace of its own: C on the menu hosts
#          a match that the computer player's program joins; leaving the match is a loss, and
#          the computer player ends by itself; Enter, C again, and the quit leaves no computer
#          player running and no port held.
#   bots   two computer players, one hosting and one joining over 127.0.0.1 in a namespace of
#          their own: one wins, the other loses, and both programs end by themselves.
# Usage: computer_opponent.sh GAME_BINARY SOURCE_DIR menu|bots
set -uo pipefail
GAME=$(readlink -f "$1")
E2E_GAME=$GAME
E2E_SOURCE=$(readlink -f "$2")
MODE=$3
. "$(dirname "$0")/players.sh"

[ "$(id -u)" -eq 0 ] || e2e_skip "needs root for a network namespace of its own"
command -v unshare >/dev/null || e2e_skip "unshare (util-linux) is not installed"
unshare --net true 2>/dev/null || e2e_skip "cannot make a network namespace here"

E2E_DIR=$(mktemp -d /tmp/medivox-e2e.XXXXXX)
E2E_PIDS=()
export XDG_CONFIG_HOME=$E2E_DIR/config ASAN_OPTIONS=detect_leaks=0
cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  pkill -f "$E2E_DIR/marker" 2>/dev/null
  sleep 0.3
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  if [ "${KEEP_E2E:-}" = "" ]; then rm -rf "$E2E_DIR"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*"
  KEEP_E2E=1
  echo "--- logs in $E2E_DIR"; tail -n 20 "$E2E_DIR"/*.log 2>/dev/null
  exit 1
}

# Computer players of this game binary (bracketed, so no shell running pgrep matches itself).
BOT_PATTERN="$GAME [-]-bot [-]-level"

if [ "$MODE" = bots ]; then
  # Level 5 hosts, level 1 joins; a match lasts a minute or two of real play.
  unshare --net bash -c "ip link set lo up
    '$GAME' --bot --level 5 --host >'$E2E_DIR/host.log' 2>&1 & host=\$!
    sleep 1
    '$GAME' --bot --level 1 --join 127.0.0.1 >'$E2E_DIR/joiner.log' 2>&1 & joiner=\$!
    for i in \$(seq 400); do
      kill -0 \$host 2>/dev/null || kill -0 \$joiner 2>/dev/null || break
      sleep 1
    done
    kill \$host \$joiner 2>/dev/null
    wait" &
  E2E_PIDS+=($!)
  wait "${E2E_PIDS[0]}"
  grep -q "with seed" "$E2E_DIR/joiner.log" || fail "the joining computer player found no game"
  results=$(cat "$E2E_DIR/host.log" "$E2E_DIR/joiner.log" | grep -cE '^you (win|lost)$')
  # Each program prints the line for what the other's message told it; one of them ended
  # by its own board, and says nothing.
  [ "$results" -ge 1 ] || fail "no winner or loser reported"
  pgrep -f -- "$BOT_PATTERN" >/dev/null && fail "a computer player is still running"
  echo "bots: $(grep -hE '^you (win|lost)$' "$E2E_DIR"/*.log | tr '\n' ' ')"
  echo PASS
  exit 0
fi

e2e_require_tools
display=$(e2e_free_display $((500 + $$ % 90)))
e2e_start_display computer "$display" || fail "no display"
(cd / && exec unshare --net sh -c "ip link set lo up && exec env DISPLAY=:$display \
   SDL_AUDIODRIVER=dummy '$GAME'") >"$E2E_DIR/game.log" 2>&1 &
GAME_PID=$!
E2E_PIDS+=($GAME_PID)
e2e_wait 120 e2e_question_window "$display" || fail "no full-screen question"
DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_question_window "$display")" key Escape
e2e_wait 60 e2e_game_window "$display" || fail "no game window"
DISPLAY=":$display" xdotool windowfocus --sync "$(e2e_game_window "$display")"

badge=$(convert "$E2E_SOURCE/media/versus.bmp" -format "%[hex:p{64,22}]" info: | cut -c1-6)
close() {
  local a=$1 b=$2 i
  for i in 0 2 4; do
    local d=$((16#${a:i:2} - 16#${b:i:2}))
    [ ${d#-} -le 20 ] || return 1
  done
}
in_match() {
  e2e_shot "$display" "$E2E_DIR/shot.png" && close "$(e2e_pixels "$E2E_DIR/shot.png" 686,62)" "$badge"
}
computer_players() { pgrep -f -- "$BOT_PATTERN" | wc -l; }

play_against_the_computer() {
  e2e_hold "$display" c 0.3
  e2e_wait 60 in_match || fail "no match against the computer ($1)"
  [ "$(computer_players)" -eq 1 ] || fail "$(computer_players) computer players running ($1)"
  echo "$1: playing against the computer"
}

e2e_hold "$display" space 0.3
sleep 0.5
play_against_the_computer "first match"
cp "$E2E_DIR/shot.png" "$E2E_DIR/first-match.png"
# Leaving the match is a loss; the computer player, told it won, ends by itself.
e2e_hold "$display" Escape 0.3
e2e_hold "$display" y 0.3
e2e_wait 30 bash -c "! pgrep -f -- '$BOT_PATTERN'" ||
  fail "the computer player did not end with the match"
e2e_hold "$display" Return 0.3
sleep 0.5
play_against_the_computer "second match"
# Quitting in the middle of a match: leave (a loss), then Q on the loss screen.
e2e_hold "$display" Escape 0.3
e2e_hold "$display" y 0.3
sleep 0.5
e2e_hold "$display" q 0.3
e2e_wait 30 bash -c "! kill -0 $GAME_PID 2>/dev/null" || fail "Q did not end the game"
[ "$(computer_players)" -eq 0 ] || fail "a computer player outlived the game"
echo PASS
