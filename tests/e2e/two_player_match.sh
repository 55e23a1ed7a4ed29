#!/usr/bin/env bash
# A real match: two game processes, each on its own display and in its own network
# namespace joined by a veth pair, find each other by broadcast and play. Checked from
# their screens: both play, both get the same capsules after the seed, an attack puts
# garbage on the other board, and one player's loss is the other's win. Every wait is for
# something on the screens, so a slow machine only makes it slower.
# With a Windows build and a role, that player runs the Windows build under Wine.
# Usage: two_player_match.sh GAME_BINARY SOURCE_DIR [two-hosts|same-host]
#                            [WINDOWS_EXE host|joiner]
set -uo pipefail
E2E_GAME=$(readlink -f "$1")
E2E_SOURCE=$(readlink -f "$2")
MODE=${3:-two-hosts}
WINDOWS_EXE=${4:+$(readlink -f "$4")}
WINDOWS_ROLE=${5:-}
. "$(dirname "$0")/players.sh"
. "$(dirname "$0")/../netns_support.sh"

[ "$(id -u)" -eq 0 ] || e2e_skip "needs root to make network namespaces"
e2e_require_tools
command -v ip >/dev/null || e2e_skip "ip (iproute2) is not installed"

netns_remove_stale
E2E_DIR=$(mktemp -d /tmp/medivox-e2e.XXXXXX)
WINE_PREFIX=
E2E_PIDS=()
NS_A=$(netns_name e2e a)
NS_B=$(netns_name e2e b)
DISPLAY_A=$(e2e_free_display $((200 + $$ % 400)))
DISPLAY_B=$(e2e_free_display $((DISPLAY_A + 1)))

cleanup() {
  local pid
  [ -z "$WINE_PREFIX" ] || wine_stop "$WINE_PREFIX"
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  sleep 0.3
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  netns_remove "$NS_A"
  netns_remove "$NS_B"
  if [ "${KEEP_E2E:-}" = "" ]; then rm -rf "$E2E_DIR"; fi
}
trap cleanup EXIT
# Ended by a signal (a person's Ctrl-C, a runner's SIGTERM): the EXIT trap still runs.
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*"
  e2e_shot "$DISPLAY_A" "$E2E_DIR/final-host.png"
  e2e_shot "$DISPLAY_B" "$E2E_DIR/final-joiner.png"
  KEEP_E2E=1
  echo "--- logs in $E2E_DIR"; tail -n 20 "$E2E_DIR"/*.log 2>/dev/null
  exit 1
}

if [ -n "$WINDOWS_EXE" ]; then
  . "$E2E_SOURCE/tests/windows/wine_player.sh"
  [ -x "$E2E_GAME" ] || e2e_skip "no Linux program to play the Windows one (MEDIVOX_LINUX_GAME)"
  [ -f "$WINDOWS_EXE" ] || { echo "FAIL: no Windows program at $WINDOWS_EXE"; exit 1; }
  wine_private_prefix "$E2E_DIR/wineprefix" || e2e_skip "Wine cannot start here"
  WINE_PREFIX=$E2E_DIR/wineprefix
  wine_use_for "$WINDOWS_ROLE" "$WINDOWS_EXE" "$WINE_PREFIX"
fi

# The broadcast never leaves these namespaces: a veth pair between them and nothing else.
ip netns add "$NS_A" || e2e_skip "cannot make network namespaces here"
if [ "$MODE" = same-host ]; then
  NS_B=$NS_A
  ip -n "$NS_A" link add veth0 type veth peer name veth1
  ip -n "$NS_A" addr add 10.213.7.1/24 dev veth0
  ip -n "$NS_A" addr add 10.213.7.2/24 dev veth1
  ip -n "$NS_A" link set veth1 up
else
  ip netns add "$NS_B" || e2e_skip "cannot make network namespaces here"
  # Made inside the first namespace, its peer put straight into the second: nothing is
  # left in the machine's own namespace whatever ends the test.
  ip -n "$NS_A" link add veth0 type veth peer name veth0 netns "$NS_B" ||
    e2e_skip "cannot make a veth pair here"
  ip -n "$NS_A" addr add 10.213.7.1/24 dev veth0
  ip -n "$NS_B" addr add 10.213.7.2/24 dev veth0
  ip -n "$NS_B" link set veth0 up
  ip -n "$NS_B" link set lo up
  ip -n "$NS_B" route add default dev veth0
fi
ip -n "$NS_A" link set veth0 up
ip -n "$NS_A" link set lo up
ip -n "$NS_A" route add default dev veth0

e2e_start_display host "$DISPLAY_A" "$NS_A" || fail "display"
e2e_start_display joiner "$DISPLAY_B" "$NS_B" || fail "display"
e2e_start_game host "$DISPLAY_A" "$NS_A" || fail "host did not start"
e2e_start_game joiner "$DISPLAY_B" "$NS_B" || fail "joiner did not start"

ref() { e2e_ref "$@"; }
close_to() { e2e_close_to "$@"; }
RED=$(ref red.bmp 16,16)
BLUE=$(ref blue.bmp 16,16)
YELLOW=$(ref yellow.bmp 16,16)
WIN=$(ref win.bmp 290,85)
LOSE=$(ref lose.bmp 260,100)
colour_letter() {
  if close_to "$1" "$RED"; then echo R
  elif close_to "$1" "$BLUE"; then echo B
  elif close_to "$1" "$YELLOW"; then echo Y
  else echo .; fi
}
# The preview's two halves as two letters.
preview() {
  local shot=$E2E_DIR/preview-$1-$2.png line out=""
  e2e_shot "$2" "$shot" || return 1
  while read -r line; do out+=$(colour_letter "$line"); done < <(e2e_pixels "$shot" 114,178 114,210)
  echo "$out"
}
on_screen() {  # on_screen DISPLAY X,Y COLOUR
  local shot=$E2E_DIR/check-$1.png
  e2e_shot "$1" "$shot" && close_to "$(e2e_pixels "$shot" "$2")" "$3"
}
# Garbage of two lands in columns 2 and 5 of the top row and falls in step: a row with
# capsule halves in both columns, which steered vertical capsules never make.
garbage_seen() {
  local shot=$E2E_DIR/garbage-$1.png points=() r letters=()
  e2e_shot "$1" "$shot" || return 1
  for r in $(seq 0 14); do points+=("350,$((76 + 32 * r))" "446,$((76 + 32 * r))"); done
  mapfile -t letters < <(e2e_pixels "$shot" "${points[@]}" | while read -r c; do colour_letter "$c"; done)
  for r in $(seq 0 14); do
    [ "${letters[2 * r]}" != . ] && [ "${letters[2 * r + 1]}" != . ] && return 0
  done
  return 1
}

screen_is() { e2e_screen_is "$@"; }
press_until() { e2e_press_until "$@"; }

e2e_wait 120 screen_is "$DISPLAY_A" intro || fail "no intro on the host"
e2e_wait 120 screen_is "$DISPLAY_B" intro || fail "no intro on the joiner"
press_until "$DISPLAY_A" space 60 menu || fail "host: no menu"
press_until "$DISPLAY_A" h 60 waiting || fail "host: not waiting"
press_until "$DISPLAY_B" space 60 menu || fail "joiner: no menu"
# J: a second of discovery at most, then play (or no games, which ends the test).
press_until "$DISPLAY_B" j 60 playing no-games || fail "joiner: no answer to J"
screen_is "$DISPLAY_B" playing || fail "the joiner found no game"
e2e_wait 30 screen_is "$DISPLAY_A" playing || fail "host is not playing"
echo "both players are playing"

# Let capsules fall on both sides; the previews after each spawn must agree. Each new
# capsule is steered three columns left, so the spawn column stays clear for later. The
# fall is left to the game's own timer (a row per 750 ms): under load a screenshot can
# take longer than a held Down key needs to bring a capsule down.
steer_left() {
  local i
  for i in 1 2 3; do e2e_hold "$1" Left 0.2; sleep 0.1; done
}
sequence() {  # sequence DISPLAY SPAWNS: the distinct previews seen, in order
  local seen=() last="" p deadline=$((SECONDS + 90))
  while [ ${#seen[@]} -lt "$2" ] && [ $SECONDS -lt $deadline ]; do
    p=$(preview seq "$1")
    case $p in *.* | "") sleep 0.2; continue ;; esac
    if [ "$p" != "$last" ]; then
      seen+=("$p")
      last=$p
      steer_left "$1"
    fi
    sleep 0.2
  done
  echo "${seen[*]}"
}
# Both at once: an idle board's capsule keeps falling and would move its preview on.
sequence "$DISPLAY_A" 3 >"$E2E_DIR/sequence-host" &
SEQ_B=$(sequence "$DISPLAY_B" 3)
wait $!
SEQ_A=$(cat "$E2E_DIR/sequence-host")
echo "host previews:   $SEQ_A"
echo "joiner previews: $SEQ_B"
[ "$SEQ_A" = "$SEQ_B" ] || fail "the two players got different capsules"
[ "$(wc -w <<<"$SEQ_A")" -eq 3 ] || fail "not every spawn was seen: $SEQ_A"

# P on the host: the joiner's next landing lets the garbage in.
garbage_seen "$DISPLAY_B" && fail "garbage on the joiner before any attack"
# Held for some frames however slow they come (P sends at most one attack each 100 ms).
e2e_hold "$DISPLAY_A" p 0.3
e2e_key "$DISPLAY_B" keydown Down
e2e_wait 60 garbage_seen "$DISPLAY_B" \
  || { e2e_key "$DISPLAY_B" keyup Down; fail "no garbage reached the joiner"; }
echo "garbage arrived"

# The joiner keeps dropping until its stack blocks the spawn. Whoever loses first (the
# idle host's capsules fall too), the other must get the win screen.
lost_one() { on_screen "$DISPLAY_A" 400,250 "$LOSE" || on_screen "$DISPLAY_B" 400,250 "$LOSE"; }
e2e_wait 120 lost_one || fail "nobody lost"
e2e_key "$DISPLAY_B" keyup Down
if on_screen "$DISPLAY_B" 400,250 "$LOSE"; then loser=joiner winner=$DISPLAY_A; else loser=host winner=$DISPLAY_B; fi
e2e_wait 30 on_screen "$winner" 430,235 "$WIN" || fail "the $loser lost but the other got no win screen"
echo "the $loser lost, the other won"

# Play again in the same run: Enter on both final screens leads back to the menu, the host
# hosts again (its port bound afresh), the joiner joins again, and the second match plays
# as the first: the same capsules on both sides, and one player's loss the other's win.
if [ -z "${WINDOWS_EXE:-}" ]; then
  e2e_key "$DISPLAY_B" keyup Down 2>/dev/null
  press_until "$DISPLAY_A" Return 60 menu || fail "host: Enter did not lead back to the menu"
  press_until "$DISPLAY_B" Return 60 menu || fail "joiner: Enter did not lead back to the menu"
  press_until "$DISPLAY_A" h 60 waiting || fail "host: not waiting for the second match"
  press_until "$DISPLAY_B" j 60 playing no-games || fail "joiner: no answer to the second J"
  screen_is "$DISPLAY_B" playing || fail "the joiner found no game the second time"
  e2e_wait 30 screen_is "$DISPLAY_A" playing || fail "host is not playing the second match"
  sequence "$DISPLAY_A" 2 >"$E2E_DIR/sequence-host-2" &
  SEQ_B=$(sequence "$DISPLAY_B" 2)
  wait $!
  SEQ_A=$(cat "$E2E_DIR/sequence-host-2")
  echo "second match: host $SEQ_A, joiner $SEQ_B"
  [ "$SEQ_A" = "$SEQ_B" ] || fail "the second match gave the players different capsules"
  e2e_key "$DISPLAY_B" keydown Down
  e2e_wait 120 lost_one || fail "nobody lost the second match"
  e2e_key "$DISPLAY_B" keyup Down
  if on_screen "$DISPLAY_B" 400,250 "$LOSE"; then winner=$DISPLAY_A; else winner=$DISPLAY_B; fi
  e2e_wait 30 on_screen "$winner" 430,235 "$WIN" || fail "the second match has no winner"
  echo "second match played to its end"
fi

# Q leaves the final screens; the program ends by itself.
quit_game() {  # quit_game DISPLAY PID: Q held until the program has ended
  local deadline=$((SECONDS + 60))
  while kill -0 "$2" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    e2e_hold "$1" q 0.3 2>/dev/null
    sleep 0.3
  done
}
quit_game "$DISPLAY_A" "$E2E_GAME_PID_host" || fail "host did not quit"
quit_game "$DISPLAY_B" "$E2E_GAME_PID_joiner" || fail "joiner did not quit"
for name in host joiner; do
  pid_var=E2E_GAME_PID_$name
  wait "${!pid_var}" || fail "$name exited with code $?"
done
echo "PASS ($MODE${WINDOWS_EXE:+, the $WINDOWS_ROLE on Windows under Wine})"
