#!/usr/bin/env bash
# Discovery on networks shaped like players' own, each made of network namespaces this script
# creates (and deletes on every exit); nothing is sent outside them. The probe hosts in one and
# joins from another; both must print the same seed, and one match message goes each way.
#
#   flat-no-route    one LAN, no default route on either side: the all-ones broadcast has no
#                    way out, the LAN's own broadcast address finds the host
#   two-interfaces   the joiner on two LANs, its default route on the one without the host
#   router           two LANs joined by a router, which passes no broadcast: the broadcast
#                    join finds nothing, a join at the host's address plays
#
# Usage: netns_topologies_test.sh PROBE TOPOLOGY. Exit 77 (skipped) where namespaces cannot be
# made. Prints the join time against the answering host.
set -u
probe=${1:?usage: netns_topologies_test.sh PROBE TOPOLOGY}
topology=${2:?usage: netns_topologies_test.sh PROBE TOPOLOGY}

skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "making network namespaces needs root"
command -v ip >/dev/null || skip "no ip command (iproute2)"
[ -x "$probe" ] || { echo "FAIL: no probe at $probe"; exit 1; }
case $topology in flat-no-route | two-interfaces | router) ;; *) echo "unknown topology $topology"; exit 2 ;; esac

prefix=medivox-topo
# Namespaces left by an earlier run that was killed outright (its process is gone).
for ns in $(ip netns list 2>/dev/null | awk '{print $1}' | grep "^$prefix-" || true); do
  owner=${ns#"$prefix"-}
  owner=${owner%%-*}
  kill -0 "$owner" 2>/dev/null || ip netns del "$ns" 2>/dev/null
done

made=()
work=$(mktemp -d)
host_pid=
cleanup() {
  if [ -n "$host_pid" ]; then
    kill "$host_pid" 2>/dev/null
    wait "$host_pid" 2>/dev/null
  fi
  for ns in "${made[@]}"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

ns() {  # ns NAME: makes namespace NAME (prefixed), its loopback up
  local name=$prefix-$$-$1
  ip netns add "$name" 2>"$work/err" || skip "cannot make a network namespace: $(cat "$work/err")"
  made+=("$name")
  ip -n "$name" link set lo up
}
link() {  # link NS_A DEV_A ADDR_A NS_B DEV_B ADDR_B: a veth pair between two namespaces
  ip -n "$prefix-$$-$1" link add "$2" type veth peer name "$5" netns "$prefix-$$-$4" \
    2>"$work/err" || skip "cannot make a veth pair: $(cat "$work/err")"
  ip -n "$prefix-$$-$1" addr add "$3" dev "$2"
  ip -n "$prefix-$$-$4" addr add "$6" dev "$5"
  ip -n "$prefix-$$-$1" link set "$2" up
  ip -n "$prefix-$$-$4" link set "$5" up
  # The game leaves out an interface that is not running yet, and the system may take up to
  # a second to call a new link so.
  for _ in $(seq 50); do
    ip -n "$prefix-$$-$1" link show dev "$2" | grep -q 'state UP' &&
      ip -n "$prefix-$$-$4" link show dev "$5" | grep -q 'state UP' && return 0
    sleep 0.1
  done
  echo "FAIL: the link $2-$5 did not come up"
  exit 1
}
in_ns() { local name=$prefix-$$-$1; shift; ip netns exec "$name" "$@"; }

# Every address below is private and lives only inside these namespaces.
case $topology in
  flat-no-route)
    ns h; ns j
    link h eth0 10.213.51.1/24 j eth0 10.213.51.2/24
    host_address=10.213.51.1 joiner_address=10.213.51.2
    ;;
  two-interfaces)
    # j's first LAN (its default route) leads to a machine with no game.
    ns h; ns j; ns other
    link other eth0 10.213.52.1/24 j eth0 10.213.52.2/24
    link h eth0 10.213.53.1/24 j eth1 10.213.53.2/24
    ip -n "$prefix-$$-j" route add default via 10.213.52.1
    ip -n "$prefix-$$-h" route add default via 10.213.53.2
    host_address=10.213.53.1 joiner_address=10.213.53.2
    ;;
  router)
    ns h; ns r; ns j
    link h eth0 10.213.54.2/24 r eth0 10.213.54.1/24
    link j eth0 10.213.55.2/24 r eth1 10.213.55.1/24
    in_ns r sysctl -q -w net.ipv4.ip_forward=1
    ip -n "$prefix-$$-h" route add default via 10.213.54.1
    ip -n "$prefix-$$-j" route add default via 10.213.55.1
    host_address=10.213.54.2 joiner_address=10.213.55.2
    ;;
esac

show() {
  for f in "$work"/*.out "$work"/*.err; do
    [ -f "$f" ] || continue
    echo "--- ${f##*/}"
    cat "$f"
  done
}
fail() {
  echo "FAIL ($topology): $*"
  show
  exit 1
}

timeout 40 ip netns exec "$prefix-$$-h" "$probe" host >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
for _ in $(seq 100); do
  grep -q '^hosting$' "$work/host.out" 2>/dev/null && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done

if [ "$topology" = router ]; then
  # The broadcast stays on the joiner's LAN: one try, and nothing answers it.
  timeout 20 ip netns exec "$prefix-$$-j" "$probe" join --once >"$work/broadcast.out" \
    2>"$work/broadcast.err"
  status=$?
  [ "$status" = 1 ] || fail "the broadcast join across the router ended with status $status"
  grep -qx 'no games found' "$work/broadcast.out" || fail "the broadcast join did not report no games found"
  grep -q 'joined game' "$work/host.err" && fail "the host saw a join request across the router"
  timeout 20 ip netns exec "$prefix-$$-j" "$probe" join "$host_address" >"$work/join.out" 2>"$work/join.err"
else
  timeout 20 ip netns exec "$prefix-$$-j" "$probe" join >"$work/join.out" 2>"$work/join.err"
fi
join_status=$?
wait "$host_pid"
host_status=$?
host_pid=

[ "$host_status" = 0 ] || fail "host ended with status $host_status"
[ "$join_status" = 0 ] || fail "joiner ended with status $join_status"
host_seed=$(sed -n 's/^seed //p' "$work/host.out")
join_seed=$(sed -n 's/^seed //p' "$work/join.out")
[ -n "$host_seed" ] || fail "host printed no seed"
[ "$host_seed" = "$join_seed" ] || fail "seeds differ: host $host_seed, joiner $join_seed"
grep -qx 'received 0 2' "$work/host.out" || fail "host did not get the joiner's attack"
grep -qx 'received 1 1' "$work/join.out" || fail "joiner did not get the host's game over"
grep -qx "joined game at $joiner_address" "$work/host.err" || fail "host did not see the joiner at $joiner_address"
grep -qx "joined game at $host_address with seed $host_seed" "$work/join.err" ||
  fail "joiner did not find the host at $host_address"
grep -q "couldn't sendto" "$work"/*.err && fail "a join reported couldn't sendto"
if [ "$topology" = flat-no-route ]; then
  # The proof that this LAN has no way out for the all-ones broadcast.
  grep -qx "couldn't send the join request to 255.255.255.255" "$work/join.err" ||
    fail "the all-ones broadcast went out although there is no route"
fi
echo "PASS ($topology): $(grep '^joined in' "$work/join.out"), seed $host_seed"
show
