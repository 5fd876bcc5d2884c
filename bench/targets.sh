#!/usr/bin/env bash
# Every load target of the service beside its anchor, in one run on this machine:
# the static file against nginx (bench/http/static.sh), the API against the
# database's own rates (bench/api/load.sh), 32 against 1,000 connections and
# 10,000 idle ones against nginx serving the same page (bench/http/connections.sh),
# and one instance over the three-node cluster against the private database
# (bench/cluster/run.sh). They run one after another on one Release build; each one's whole output is
# kept, and the lines that begin with "TARGET" are gathered into one table at the
# end. Prints figures; never fails.
#
#   bench/targets.sh            BENCH_BUILD=dir (Release build dir, default build-release),
#                               OUT=dir (where the three outputs are kept, default a new
#                               folder under /tmp), DURATION=seconds per wrk run (10)
set -u
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${BENCH_BUILD:-$REPO/build-release}")
OUT=${OUT:-$(mktemp -d /tmp/bench-targets-XXXXXX)}
DURATION=${DURATION:-10}
mkdir -p "$OUT"

echo "== build ($BUILD, Release)"
if ! cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIMETABLE_TESTS=OFF >"$OUT/cmake.log" 2>&1 ||
   ! ninja -C "$BUILD" -j2 timetable-server tt_http >"$OUT/build.log" 2>&1; then
    echo "build failed; see $OUT/build.log"; tail -20 "$OUT/cmake.log" "$OUT/build.log"; exit 0
fi
echo "load average at the start (2 shared cores): $(cut -d' ' -f1-3 /proc/loadavg)"

run() {  # name script [env...]
    local name=$1 script=$2; shift 2
    echo "== $name ($script)"
    env "$@" "$REPO/$script" 2>&1 | tee "$OUT/$name.txt" | grep -v '^TARGET'
}
run static bench/http/static.sh BENCH_BUILD="$BUILD" BENCH_DURATION="${DURATION}s"
run api bench/api/load.sh TIMETABLE_SERVER="$BUILD/timetable-server" DURATION="$DURATION"
run connections bench/http/connections.sh BENCH_SERVER="$BUILD/timetable-server" DURATION="$DURATION"
run cluster bench/cluster/run.sh TIMETABLE_SERVER="$BUILD/timetable-server" DURATION="$DURATION"

echo ""
echo "== targets (figure | anchor | target), outputs in $OUT"
cat "$OUT"/static.txt "$OUT"/api.txt "$OUT"/connections.txt "$OUT"/cluster.txt | sed -n 's/^TARGET //p' |
    awk -F' [|] ' '{ printf "%-36s %-62s %-52s %s\n", $1, $2, $3, $4 }'
exit 0
