#!/usr/bin/env bash
# Two players on two LANs joined by a router, each game on its own display and network
# namespace: the router passes no broadcast, so the joiner's J finds nothing, and a join at the
# host's address (--join) plays. On the way: the host (--host) shows its address, the searching
# screen is drawn while the join waits, Esc on it returns to the menu, and bad command lines end
# with code 2. Everything that is sent stays inside the namespaces this script makes.
# Usage: join_across_router.sh GAME_BINARY SOURCE_DIR
set -uo pipefail
GAME=$(readlink -f "$1")
E2E_GAME=$GAME
E2E_SOURCE=$(readlink -f "$2")
. "$(dirname "$0")/players.sh"

[ "$(id -u)" -eq 0 ] || e2e_skip "needs root to make network namespaces"
e2e_require_tools
command -v ip >/dev/null || e2e_skip "ip (iproute2) is not installed"
command -v unshare >/dev/null || e2e_skip "unshare (util-linux) is not installed"

PREFIX=mvx-rt
# Namespaces left by an earlier run that was killed outright (its process is gone).
for ns in $(ip netns list 2>/dev/null | awk '{print $1}' | grep "^$PREFIX-" || true); do
  owner=${ns#"$PREFIX"-}
  owner=${owner%%-*}
  kill -0 "$owner" 2>/dev/null || ip netns del "$ns" 2>/dev/null
done

E2E_DIR=$(mktemp -d /tmp/medivox-e2e.XXXXXX)
E2E_PIDS=()
NS_H=$PREFIX-$$-h
NS_R=$PREFIX-$$-r
NS_J=$PREFIX-$$-j
HOST_ADDRESS=10.213.61.2
DISPLAY_H=$((600 + $$ % 300))
DISPLAY_J=$((DISPLAY_H + 1))

cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  sleep 0.3
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null; done
  ip netns del "$NS_H" 2>/dev/null
  ip netns del "$NS_R" 2>/dev/null
  ip netns del "$NS_J" 2>/dev/null
  if [ "${KEEP_E2E:-}" = "" ]; then rm -rf "$E2E_DIR"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*"
  e2e_shot "$DISPLAY_H" "$E2E_DIR/final-host.png"
  e2e_shot "$DISPLAY_J" "$E2E_DIR/final-joiner.png"
  KEEP_E2E=1
  echo "--- logs in $E2E_DIR"; tail -n 20 "$E2E_DIR"/*.log 2>/dev/null
  exit 1
}

# Bad command lines end before any window, with code 2. In a namespace of their own with no
# route anywhere: resolving the unknown name must not ask a name server beyond this machine.
cli() {  # cli EXPECTED_CODE EXPECTED_TEXT ARGS...
  local code=$1 text=$2 out status
  shift 2
  out=$(cd "$E2E_SOURCE" && ASAN_OPTIONS=detect_leaks=0 timeout 30 unshare --net "$GAME" "$@" 2>&1)
  status=$?
  [ "$status" = "$code" ] || fail "medivox $*: exit code $status, not $code: $out"
  grep -qF -- "$text" <<<"$out" || fail "medivox $*: no '$text' in: $out"
}
cli 2 "unknown option --bogus" --bogus
cli 2 "--join needs a HOST" --join
cli 2 "unknown host no-such-host.invalid" --join no-such-host.invalid
cli 0 "--join HOST" --help
echo "bad command lines end with code 2"

# host LAN 10.213.61.0/24 -- router -- joiner LAN 10.213.62.0/24
for ns in "$NS_H" "$NS_R" "$NS_J"; do
  ip netns add "$ns" || e2e_skip "cannot make network namespaces here"
  ip -n "$ns" link set lo up
done
ip -n "$NS_H" link add eth0 type veth peer name eth0 netns "$NS_R" || e2e_skip "cannot make a veth pair"
ip -n "$NS_J" link add eth0 type veth peer name eth1 netns "$NS_R" || e2e_skip "cannot make a veth pair"
ip -n "$NS_H" addr add $HOST_ADDRESS/24 dev eth0
ip -n "$NS_R" addr add 10.213.61.1/24 dev eth0
ip -n "$NS_R" addr add 10.213.62.1/24 dev eth1
ip -n "$NS_J" addr add 10.213.62.2/24 dev eth0
for pair in "$NS_H eth0" "$NS_R eth0" "$NS_R eth1" "$NS_J eth0"; do
  set -- $pair
  ip -n "$1" link set "$2" up
done
ip netns exec "$NS_R" sysctl -q -w net.ipv4.ip_forward=1
ip -n "$NS_H" route add default via 10.213.61.1
ip -n "$NS_J" route add default via 10.213.62.1
# A link the system has not yet called running is left out of the host's addresses.
links_up() {
  ip -n "$NS_H" link show dev eth0 | grep -q 'state UP' && ip -n "$NS_J" link show dev eth0 | grep -q 'state UP'
}
e2e_wait 10 links_up || fail "the links did not come up"

# The players' helpers start E2E_GAME as it is: a launcher per command line.
game_with() {  # game_with ARGS...: the next e2e_start_game passes these
  local launcher=$E2E_DIR/medivox-$#.sh
  { printf '#!/bin/sh\nexec %q' "$GAME"; [ $# -eq 0 ] || printf ' %q' "$@"; echo; } >"$launcher"
  chmod +x "$launcher"
  E2E_GAME=$launcher
}

e2e_start_display host "$DISPLAY_H" "$NS_H" || fail "display"
e2e_start_display joiner "$DISPLAY_J" "$NS_J" || fail "display"
game_with --host
e2e_start_game host "$DISPLAY_H" "$NS_H" || fail "host did not start"
game_with
e2e_start_game joiner "$DISPLAY_J" "$NS_J" || fail "joiner did not start"

# A screen is told by a part of its picture that nothing is drawn over.
#   name: picture, its region (x y w h), where the screen shows that region (x y)
screen_region() {
  case $1 in
    waiting) echo "waiting.jpg 230 30 330 50 330 180" ;;
    addresses) echo "addresses.jpg 150 8 300 34 250 338" ;;
    searching) echo "searching.jpg 230 18 330 40 330 168" ;;
    menu) echo "hostjoin.jpg 20 20 100 100 20 20" ;;
    nogames) echo "nogames.jpg 250 20 310 60 360 170" ;;
    playing) echo "background1.bmp 200 380 40 150 200 380" ;;
  esac
}
shows() {  # shows DISPLAY SCREEN [SHOT]: within a few per cent of the picture's pixels
  local shot=${3:-$E2E_DIR/shows-$1.png} picture px py w h sx sy differing
  read -r picture px py w h sx sy <<<"$(screen_region "$2")"
  e2e_shot "$1" "$shot" || return 1
  convert "$shot" -crop "${w}x${h}+$sx+$sy" +repage "$E2E_DIR/seen-$1.png"
  convert "$E2E_SOURCE/media/$picture" -crop "${w}x${h}+$px+$py" +repage "$E2E_DIR/want-$1.png"
  differing=$(compare -metric AE -fuzz 10% "$E2E_DIR/seen-$1.png" "$E2E_DIR/want-$1.png" null: 2>&1)
  [ "${differing%%.*}" -le $((w * h / 25)) ] 2>/dev/null
}
# The first address line of the host's well holds light characters; the line below is dark.
address_written() {
  local shot=$E2E_DIR/address.png first second
  e2e_shot "$DISPLAY_H" "$shot" || return 1
  first=$(convert "$shot" -crop 520x32+140+410 +repage -colorspace gray -threshold 75% -format "%[fx:mean]" info:)
  second=$(convert "$shot" -crop 520x28+140+446 +repage -colorspace gray -threshold 75% -format "%[fx:mean]" info:)
  awk -v a="$first" -v b="$second" 'BEGIN { exit !(a > 0.05 && b < 0.01) }'
}

e2e_wait 10 shows "$DISPLAY_H" waiting || fail "--host did not go straight to the waiting screen"
e2e_wait 5 shows "$DISPLAY_H" addresses || fail "the host shows no address panel"
e2e_wait 5 address_written || fail "the host's address is not written in its well"
cp "$E2E_DIR/address.png" "$E2E_DIR/host-waiting.png"
echo "the host waits and shows its address"

# The joiner: title, menu, J. The search lasts a second: look at it, then leave it with Esc.
e2e_hold "$DISPLAY_J" space 0.2
e2e_wait 10 shows "$DISPLAY_J" menu || fail "joiner is not on the menu"
sleep 0.2
esc_back=no
for attempt in 1 2 3; do
  e2e_key "$DISPLAY_J" keydown j
  if e2e_wait 1 shows "$DISPLAY_J" searching "$E2E_DIR/searching.png"; then
    e2e_key "$DISPLAY_J" keyup j
    e2e_key "$DISPLAY_J" keydown Escape
    sleep 0.2
    e2e_key "$DISPLAY_J" keyup Escape
    if e2e_wait 3 shows "$DISPLAY_J" menu; then esc_back=yes; break; fi
  fi
  e2e_key "$DISPLAY_J" keyup j
  # Too slow for the second under this load: the search ends on its own. Start the joiner again.
  echo "attempt $attempt: the search ended before the screenshot and Esc; again"
  e2e_wait 5 shows "$DISPLAY_J" nogames || fail "the search did not end in no games found"
  e2e_hold "$DISPLAY_J" q 0.3
  e2e_wait 10 bash -c "! kill -0 $E2E_GAME_PID_joiner 2>/dev/null" || fail "joiner did not quit"
  e2e_start_game joiner "$DISPLAY_J" "$NS_J" || fail "joiner did not start again"
  e2e_hold "$DISPLAY_J" space 0.2
  e2e_wait 10 shows "$DISPLAY_J" menu || fail "joiner is not on the menu"
  sleep 0.2
done
[ "$esc_back" = yes ] || fail "Esc on the searching screen did not return to the menu"
echo "the searching screen is drawn while the join waits; Esc returns to the menu"

# J again, left to run out: the broadcast does not cross the router.
e2e_hold "$DISPLAY_J" j 0.3
e2e_wait 5 shows "$DISPLAY_J" nogames || fail "the broadcast join across the router did not end in no games found"
shows "$DISPLAY_H" waiting || fail "the host left its waiting screen"
grep -q "joined game" "$E2E_DIR/host.log" && fail "a join request crossed the router"
echo "the broadcast join finds no game across the router"
e2e_hold "$DISPLAY_J" q 0.3
e2e_wait 10 bash -c "! kill -0 $E2E_GAME_PID_joiner 2>/dev/null" || fail "joiner did not quit"

# The joiner again, at the host's address: straight to the match.
game_with --join "$HOST_ADDRESS"
e2e_start_game joiner "$DISPLAY_J" "$NS_J" || fail "joiner did not start with --join"
e2e_wait 10 shows "$DISPLAY_J" playing || fail "--join did not start the match"
e2e_wait 10 shows "$DISPLAY_H" playing || fail "the host did not start the match"
grep -q "joined game at 10.213.62.2" "$E2E_DIR/host.log" || fail "the host did not see the joiner's address"
grep -q "joined game at $HOST_ADDRESS with seed" "$E2E_DIR/joiner.log" || fail "the joiner did not find the host"
echo "both play after --join $HOST_ADDRESS"

# Match messages cross the router both ways: each side's attack lands on the other's board.
# Garbage falls in columns 2 and 5 together: a row with halves in both, which a steered
# capsule never makes alone.
RED=$(convert "$E2E_SOURCE/media/red.bmp" -format "%[hex:p{16,16}]" info: | cut -c1-6)
BLUE=$(convert "$E2E_SOURCE/media/blue.bmp" -format "%[hex:p{16,16}]" info: | cut -c1-6)
YELLOW=$(convert "$E2E_SOURCE/media/yellow.bmp" -format "%[hex:p{16,16}]" info: | cut -c1-6)
is_half() {
  local c=$1 ref i d ok
  for ref in "$RED" "$BLUE" "$YELLOW"; do
    ok=1
    for i in 0 2 4; do
      d=$((16#${c:i:2} - 16#${ref:i:2}))
      [ ${d#-} -le 12 ] || ok=0
    done
    [ $ok = 1 ] && return 0
  done
  return 1
}
garbage_seen() {
  local shot=$E2E_DIR/garbage-$1.png points=() r colours=()
  e2e_shot "$1" "$shot" || return 1
  for r in $(seq 0 14); do points+=("350,$((76 + 32 * r))" "446,$((76 + 32 * r))"); done
  mapfile -t colours < <(e2e_pixels "$shot" "${points[@]}")
  for r in $(seq 0 14); do
    is_half "${colours[2 * r]}" && is_half "${colours[2 * r + 1]}" && return 0
  done
  return 1
}
attack() {  # attack FROM_DISPLAY TO_DISPLAY NAME
  garbage_seen "$2" && fail "garbage on the $3 before any attack"
  e2e_hold "$1" p 0.15
  # The garbage comes in once the capsule in play has landed.
  e2e_key "$2" keydown Down
  e2e_wait 20 garbage_seen "$2" || { e2e_key "$2" keyup Down; fail "no garbage reached the $3"; }
  e2e_key "$2" keyup Down
}
attack "$DISPLAY_H" "$DISPLAY_J" joiner
attack "$DISPLAY_J" "$DISPLAY_H" host
echo "attacks cross the router both ways"
echo "PASS"
