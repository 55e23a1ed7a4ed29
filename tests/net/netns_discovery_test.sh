#!/usr/bin/env bash
# Host and joiner in two network namespaces joined by a veth pair: the joiner finds the host by
# broadcasting, both print the same seed, and one match message goes each way. Everything that
# broadcasts stays inside the namespaces this script makes; they are deleted on every exit.
# Exit 77 (skipped) where namespaces cannot be made.
set -u
probe=${1:?usage: netns_discovery_test.sh path/to/netprobe}

skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "making network namespaces needs root"
command -v ip >/dev/null || skip "no ip command (iproute2)"
[ -x "$probe" ] || { echo "FAIL: no probe at $probe"; exit 1; }

. "$(dirname "$0")/../netns_support.sh"
netns_remove_stale
host_ns=$(netns_name nstest h)
join_ns=$(netns_name nstest j)
work=$(mktemp -d)
host_pid=
cleanup() {
  if [ -n "$host_pid" ]; then
    kill "$host_pid" 2>/dev/null
    wait "$host_pid" 2>/dev/null
  fi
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
ip -n "$host_ns" addr add 10.77.0.1/24 dev mvx0
ip -n "$join_ns" addr add 10.77.0.2/24 dev mvx1
bring_up() {
  ip -n "$1" link set lo up
  ip -n "$1" link set "$2" up
  # The all-ones broadcast needs a route to leave by, as on any LAN with a gateway.
  ip -n "$1" route add default dev "$2"
}
bring_up "$host_ns" mvx0
bring_up "$join_ns" mvx1
set +e

timeout 30 ip netns exec "$host_ns" "$probe" host >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
for _ in $(seq 100); do
  grep -q '^hosting$' "$work/host.out" && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done

timeout 30 ip netns exec "$join_ns" "$probe" join >"$work/join.out" 2>"$work/join.err"
join_status=$?
wait "$host_pid"
host_status=$?
host_pid=

show() {
  for f in host.out host.err join.out join.err; do
    echo "--- $f"
    cat "$work/$f"
  done
}
fail() {
  echo "FAIL: $*"
  show
  exit 1
}

[ "$host_status" = 0 ] || fail "host ended with status $host_status"
[ "$join_status" = 0 ] || fail "joiner ended with status $join_status"
host_seed=$(sed -n 's/^seed //p' "$work/host.out")
join_seed=$(sed -n 's/^seed //p' "$work/join.out")
[ -n "$host_seed" ] || fail "host printed no seed"
[ "$host_seed" = "$join_seed" ] || fail "seeds differ: host $host_seed, joiner $join_seed"
grep -qx 'received 0 2' "$work/host.out" || fail "host did not get the joiner's attack"
grep -qx 'received 1 1' "$work/join.out" || fail "joiner did not get the host's game over"
grep -qx 'joined game at 10.77.0.2' "$work/host.err" || fail "host did not see the joiner's address"
grep -qx "joined game at 10.77.0.1 with seed $host_seed" "$work/join.err" ||
  fail "joiner did not see the host's address and seed"
echo "PASS: seed $host_seed"
show
