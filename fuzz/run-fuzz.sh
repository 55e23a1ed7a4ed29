#!/usr/bin/env bash
# Builds a fuzz target with clang into build/fuzz and runs it a bounded number of times from a
# small seed corpus made here. Usage: fuzz/run-fuzz.sh [RUNS] [TARGET] (default 20000 runs of
# "datagram": the match messages through the play step; "discovery": the join request and
# the answer's seed).
# FUZZ_MAX_SECONDS caps the run (60), FUZZ_BUILD moves the build, FUZZ_CXX picks the compiler.
# Exits 77 when clang or its fuzzer runtime is missing; findings land in build/fuzz/artifacts.
set -euo pipefail

RUNS=${1:-20000}
TARGET=${2:-datagram}
case $TARGET in
  # The game's debug lines go with fd 2 (the datagram target keeps a copy for its reports).
  datagram) MAX_LEN=1024 CLOSE_FD_MASK=2 ;;
  discovery) MAX_LEN=64 CLOSE_FD_MASK=0 ;;
  *) echo "unknown fuzz target: $TARGET"; exit 2 ;;
esac
MAX_SECONDS=${FUZZ_MAX_SECONDS:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD:-$ROOT/build/fuzz}
CXX=${FUZZ_CXX:-clang++}

skip() {
  echo "SKIP: $*"
  exit 77
}

command -v "$CXX" >/dev/null || skip "$CXX is not installed (Debian: clang)"
command -v cmake >/dev/null || skip "cmake is not installed"
command -v ninja >/dev/null || skip "ninja is not installed"

WORK=$(mktemp -d /tmp/medivox-fuzz.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The runtime comes in its own package; a one-line target tells whether it links.
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$WORK/probe.cpp"
"$CXX" -fsanitize=fuzzer,address,undefined "$WORK/probe.cpp" -o "$WORK/probe" 2>/dev/null \
  || skip "$CXX cannot link -fsanitize=fuzzer (Debian: libclang-rt-14-dev)"

# A build folder configured from another copy of the tree cannot be reused.
if [ -f "$BUILD/CMakeCache.txt" ] &&
  ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$ROOT/fuzz" "$BUILD/CMakeCache.txt"; then
  rm -rf "$BUILD"
fi
cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
cmake --build "$BUILD" -j2 --target "${TARGET}_fuzzer"

SEEDS=$WORK/seeds
CORPUS=$WORK/corpus
mkdir -p "$SEEDS" "$CORPUS" "$BUILD/artifacts"
# printf turns \xHH into bytes.
seed() { printf "$(sed 's/../\\x&/g' <<<"$2")" >"$SEEDS/$1"; }
# printf %b turns \t and \0 into bytes.
text_seed() { printf '%b' "$2" >"$SEEDS/$1"; }

if [ "$TARGET" = discovery ]; then
  # Requests, answers and near misses, as text.
  text_seed request 'RkwpzRkq'
  text_seed request-zero 'RkwpzRkq\0junk'
  text_seed answer 'RkwpzRkq123456'
  text_seed negative 'RkwpzRkq-1985229329'
  text_seed spaces 'RkwpzRkq \t+17x9'
  text_seed overflow 'RkwpzRkq99999999999999999999'
  text_seed short 'RkwpzRk'
  text_seed other 'XkwpzRkq7'
  text_seed full 'RkwpzRkq11111111111111111111111111'
else
# Seeds as hex: clock byte, seed byte, then records (tag, [control], bytes). See the target.
# Attacks of 2, 3 and bad values, with steps and time between them.
seed attacks 0005050000000002450F00000000030500000000FF45FF0000000080450F0000000002
# Game over from a stranger (ignored), then from the peer.
seed game-over 100785010000000145010100000000450F0100000001
# Empty, short and long datagrams around real ones; the clock about to wrap.
seed sizes ff000a001122334455667788990003aabbcc050000000002060000000002004a0f00000000030000000000050000000003
# A stranger's attacks, then the peer's.
seed stranger 2a0185000000000385000000000385000000000245030000000003050000000002
# Keys held (Down, Left, Right, F) while garbage falls.
seed keys 400305000000000245130000000003452100000000024544000000000345880000000002
fi

# Findings exit 1 (libFuzzer's own default, 77, would read as a skip). A small
# quarantine keeps the RSS limit meaningful: memory that grows per input fails the run.
ASAN_OPTIONS=quarantine_size_mb=16:${ASAN_OPTIONS:-} \
  "$BUILD/${TARGET}_fuzzer" -runs="$RUNS" -max_total_time="$MAX_SECONDS" -max_len="$MAX_LEN" \
  -timeout=10 -rss_limit_mb=256 -error_exitcode=1 -timeout_exitcode=1 -close_fd_mask="$CLOSE_FD_MASK" \
  -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/" -dict="$ROOT/fuzz/$TARGET.dict" \
  "$CORPUS" "$SEEDS"
