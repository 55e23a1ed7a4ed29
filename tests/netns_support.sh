# Network namespaces for the tests that broadcast or flood: sourced by them.
#
# Each test names its namespaces medivox-<test>-<pid>-<side>, <pid> being the test script's
# own. A test that ends by a signal deletes them in its traps; one killed outright (CTest's
# time-out sends SIGKILL) cannot, so every test first removes the namespaces whose script
# is gone, and the suite's netns_cleanup test does the same after the last of them.

# netns_name TEST SIDE
netns_name() { echo "medivox-$1-$$-$2"; }

# netns_remove NAME: ends what still runs in the namespace, then deletes it.
netns_remove() {
  local pid
  for pid in $(ip netns pids "$1" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
  ip netns del "$1" 2>/dev/null
  return 0
}

# netns_remove_stale: the namespaces of tests no longer running (also those named
# mvx-a-<pid> and mvx-b-<pid>, as the end-to-end test named them before).
netns_remove_stale() {
  local ns owner
  for ns in $(ip netns list 2>/dev/null | awk '{print $1}'); do
    case $ns in
      medivox-*-*-*) owner=$(cut -d- -f3 <<<"$ns") ;;
      mvx-[ab]-*) owner=${ns#mvx-?-} ;;
      *) continue ;;
    esac
    [[ $owner =~ ^[0-9]+$ ]] || continue
    kill -0 "$owner" 2>/dev/null && continue
    echo "removing $ns, left by a test that is gone"
    netns_remove "$ns"
  done
  return 0
}
