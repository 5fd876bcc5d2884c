#!/usr/bin/env bash
# Peak memory of the generation endpoint for a week of a large college.
#
#   bench/generate-memory.sh [BUILD_DIR] [GROUPS]
#
# Writes the input files of GROUPS groups (default 1000) with make-college (built
# with -DTIMETABLE_BENCH=ON), starts the service in a temporary working directory
# without a database, GETs /api/schedule/generate and prints the server's VmHWM
# (peak resident memory) from /proc. Prints figures; never fails a build.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
groups=${2:-1000}
work=$(mktemp -d /tmp/tt-genmem-XXXXXX)
cleanup() {
  local rc=$?
  if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ "$rc" -ne 0 ] && [ -f "$work/stdout.txt" ]; then cat "$work/stdout.txt" >&2; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/input" "$work/log" "$work/output"
"$build/bench/make-college" "$groups" "$work/input"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

(cd "$work" && exec env -u TIMETABLE_DSN "$build/timetable-server" "$port" >"$work/stdout.txt" 2>&1) &
pid=$!
for _ in $(seq 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  sleep 0.1
done

before=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
start=$(date +%s.%N)
bytes=$(curl -s -o "$work/week.json" -w '%{size_download}' "http://127.0.0.1:$port/api/schedule/generate")
end=$(date +%s.%N)
after=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")

echo "groups: $groups"
echo "reply: $bytes bytes in $(echo "$end - $start" | bc) s"
echo "VmHWM before the request: $before kB"
echo "VmHWM after the request:  $after kB"
