#!/usr/bin/env bash
# POST throughput with the audit trail against without: the server on a private
# MariaDB, started with TIMETABLE_AUDIT=on and =off in turn (ROUNDS times each,
# alternating, so a drift of the machine touches both), wrk creating teachers.
# Prints each run's requests per second and the ratio of the means; never fails.
#
#   bench/api/audit.sh      (DURATION=10 s a run, CLIENTS=16, ROUNDS=2;
#                            DB_DIR and DB_PORT: a database of scripts/db to use
#                            instead of a throwaway one)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
DURATION=${DURATION:-10}
CLIENTS=${CLIENTS:-16}
ROUNDS=${ROUNDS:-2}
SERVER=${TIMETABLE_SERVER:-$root/build/timetable-server}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

work=$(mktemp -d /tmp/tt-bench-audit.XXXXXX)
db_dir=${DB_DIR:-$work/db}
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
  [ -z "${DB_DIR:-}" ] && "$root/scripts/db" stop "$db_dir" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/db" start "$db_dir" "${DB_PORT:-$(free_port)}" >/dev/null || { echo "MariaDB did not start"; exit 0; }
dsn=$("$root/scripts/db" dsn "$db_dir")
mkdir -p "$work/run/log"

run() {  # audit -> requests per second
  local port out
  port=$(free_port)
  (cd "$work/run" && TIMETABLE_DSN=$dsn TIMETABLE_AUDIT=$1 exec "$SERVER" "$port" >/dev/null 2>&1) &
  server_pid=$!
  for _ in $(seq 1 100); do curl -s -o /dev/null "http://127.0.0.1:$port/livez" && break; sleep 0.1; done
  out=$(wrk -t2 -c"$CLIENTS" -d"${DURATION}s" -s "$root/bench/api/post_teacher.lua" "http://127.0.0.1:$port/api/teacher/" 2>&1)
  kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; server_pid=
  echo "$out" | awk '/^Requests\/sec/ {print $2}'
}

declare -A sum=([on]=0 [off]=0)
for round in $(seq 1 "$ROUNDS"); do
  for audit in off on; do
    rps=$(run "$audit"); rps=${rps:-0}
    printf 'round %d  trail %-3s  %10s POST/s\n' "$round" "$audit" "$rps"
    sum[$audit]=$(echo "${sum[$audit]} + $rps" | bc -l)
  done
done
echo "mean with the trail / without: $(echo "scale=3; ${sum[on]} / ${sum[off]}" | bc -l 2>/dev/null || echo n/a)"
