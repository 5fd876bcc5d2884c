#!/usr/bin/env bash
# The service under a crowd asking for weeks: CLIENTS connections (default 200) ask
# for complete two-week timetables of a COLLEGE_GROUPS-group college (default 200, written
# by make-college) for DURATION seconds, while 8 other connections read /plan/.
# Prints /plan/'s latency (p50, p99), the count of weeks and busy replies, and the
# server's peak resident memory. Prints figures; never fails a run.
#
#   bench/generator/week-load.sh [BUILD_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
GROUPS_N=${COLLEGE_GROUPS:-200}
CLIENTS=${CLIENTS:-200}
DURATION=${DURATION:-20}
work=$(mktemp -d /tmp/tt-weekload-XXXXXX)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/input" "$work/log" "$work/output"
cp -r "$here/html" "$here/static" "$work/"
"$build/bench/make-college" "$GROUPS_N" "$work/input" >/dev/null
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$work" && exec env -u TIMETABLE_DSN "$build/timetable-server" "$port" >"$work/stdout.txt" 2>&1) &
pid=$!
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$port/plan/" && break
  sleep 0.1
done
base="http://127.0.0.1:$port"

echo "college: $GROUPS_N groups; $CLIENTS clients asking for weeks for ${DURATION}s"
quiet=$(wrk -t1 -c8 -d5s --latency "$base/plan/" 2>&1)
echo "GET /plan/ alone:      p50 $(awk '$1 == "50%" {print $2}' <<<"$quiet"), p99 $(awk '$1 == "99%" {print $2}' <<<"$quiet")"
wrk -t2 -c"$CLIENTS" -d"${DURATION}s" --timeout 60s -s "$here/bench/generator/week_requests.lua" "$base" \
  >"$work/weeks.txt" 2>&1 &
crowd=$!
sleep 1
busy=$(wrk -t1 -c8 -d"$((DURATION - 2))s" --latency "$base/plan/" 2>&1)
wait "$crowd"
echo "GET /plan/ meanwhile:  p50 $(awk '$1 == "50%" {print $2}' <<<"$busy"), p99 $(awk '$1 == "99%" {print $2}' <<<"$busy")  (target p99 < 50ms)"
grep '^week replies' "$work/weeks.txt" || tail -3 "$work/weeks.txt"
echo "server peak resident memory: $(awk '/^VmHWM/ {print $2, $3}' "/proc/$pid/status")  (target < 250 MB)"
