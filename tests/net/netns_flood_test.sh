#!/usr/bin/env bash
# A stranger floods the host's port with junk, as fast as it can, from before a joiner asks
# until the match has ended. Counted, not timed: the joiner's one join request must be
# answered, and the first game over it sends must reach the host, which reads its messages
# once a frame as the game does. Host, joiner and stranger live in two network namespaces
# this script makes, joined by a veth pair; nothing leaves them. Exit 77 (skipped) where
# namespaces cannot be made.
# Usage: netns_flood_test.sh path/to/netprobe [DATAGRAMS_A_SECOND]
set -u
probe=${1:?usage: netns_flood_test.sh path/to/netprobe [DATAGRAMS_A_SECOND]}
flood_rate=${2:-300000}
# The flood stops after this many seconds whatever it has sent.
flood_seconds=40
game_overs=40

skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "making network namespaces needs root"
command -v ip >/dev/null || skip "no ip command (iproute2)"
[ -x "$probe" ] || { echo "FAIL: no probe at $probe"; exit 1; }

. "$(dirname "$0")/../netns_support.sh"
netns_remove_stale
host_ns=$(netns_name flood h)
join_ns=$(netns_name flood j)
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  netns_remove "$host_ns"
  netns_remove "$join_ns"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

ip netns add "$host_ns" 2>"$work/err" || skip "cannot make a network namespace: $(cat "$work/err")"
ip netns add "$join_ns" 2>"$work/err" || skip "cannot make a network namespace: $(cat "$work/err")"
ip -n "$host_ns" link add mvx0 type veth peer name mvx1 netns "$join_ns" 2>"$work/err" ||
  skip "cannot make a veth pair: $(cat "$work/err")"
set -e
ip -n "$host_ns" addr add 10.78.0.1/24 dev mvx0
ip -n "$join_ns" addr add 10.78.0.2/24 dev mvx1
# The stranger's own address, beside the joiner's.
ip -n "$join_ns" addr add 10.78.0.3/24 dev mvx1
for side in "$host_ns mvx0" "$join_ns mvx1"; do
  read -r ns dev <<<"$side"
  ip -n "$ns" link set lo up
  ip -n "$ns" link set "$dev" up
  ip -n "$ns" route add default dev "$dev"
done
set +e

show() {
  local f
  for f in host.out host.err join.out join.err flood.out flood.err; do
    echo "--- $f"
    cat "$work/$f" 2>/dev/null
  done
}
fail() {
  echo "FAIL: $*"
  show
  exit 1
}
# wait_for FILE PATTERN: up to 10 s for a line.
wait_for() {
  local _
  for _ in $(seq 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

timeout 60 ip netns exec "$host_ns" "$probe" paced-host >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
pids+=("$host_pid")
wait_for "$work/host.out" '^hosting$' || fail "the host did not start"

# The stranger: its own address, its own port, the host's game port.
timeout $((flood_seconds + 10)) ip netns exec "$join_ns" \
  "$probe" flood 10.78.0.1 4000 "$flood_rate" "$flood_seconds" 10.78.0.3 \
  >"$work/flood.out" 2>"$work/flood.err" &
flood_pid=$!
pids+=("$flood_pid")
wait_for "$work/flood.out" '^flooding$' || fail "the flood did not start"
sleep 1

# The joiner: one join request, then game overs counted 1, 2, ... until the host has one.
timeout 30 ip netns exec "$join_ns" "$probe" game-over "$game_overs" \
  >"$work/join.out" 2>"$work/join.err"
join_status=$?
wait "$host_pid"
host_status=$?
kill "$flood_pid" 2>/dev/null
wait "$flood_pid" 2>/dev/null
pids=()

attempts=$(sed -n 's/^attempts //p' "$work/join.out")
received=$(sed -n 's/^received 1 //p' "$work/host.out")
flood=$(grep '^sent' "$work/flood.out")
echo "flood: ${flood:-nothing sent}"
echo "join requests sent: ${attempts:-none}"
echo "game overs sent until the host had one: ${received:-none of $game_overs}"
[ -n "$flood" ] || fail "the stranger sent nothing"
[ "$join_status" = 0 ] && [ "$attempts" = 1 ] || fail "the one join request was not answered"
[ "$host_status" = 0 ] || fail "the host ended with status $host_status"
[ "$received" = 1 ] || fail "the first game over did not reach the host"
echo "PASS"
