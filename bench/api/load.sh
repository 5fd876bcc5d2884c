#!/usr/bin/env bash
# API load benchmark: a private MariaDB seeded with 200 teachers, the Release server
# on it, and wrk (2 threads, 32 connections) against five endpoints and /plan/.
# Alongside, the database's own throughput for the same reads at the same concurrency,
# since a database-backed endpoint cannot beat it, and a plain Go standard-library
# service on the same database (bench/peer/, built with Debian's Go on first use)
# against the list, POST and /plan/. Prints figures; never fails a run.
# Lines that begin with "TARGET" hold a target's figure and its anchor (bench/targets.sh
# gathers them).
#
#   bench/api/load.sh            (DURATION=10 seconds per measurement, CLIENTS=32)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
DURATION=${DURATION:-10}
CLIENTS=${CLIENTS:-32}
SERVER=${TIMETABLE_SERVER:-$root/build/timetable-server}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

work=$(mktemp -d /tmp/tt-bench-api.XXXXXX)
server_pid=
peer_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
  if [ -n "$peer_pid" ]; then kill "$peer_pid" 2>/dev/null; wait "$peer_pid" 2>/dev/null; fi
  "$root/scripts/db" stop "$work/db" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

echo "== private MariaDB"
"$root/scripts/db" start "$work/db" "$(free_port)" >/dev/null || { echo "MariaDB did not start"; exit 0; }
dsn=$("$root/scripts/db" dsn "$work/db")

# 200 teachers, 30 classrooms (10 with computers), 60 days of which 10 are mondays.
{
  echo "SET NAMES utf8mb4;"
  for i in $(seq 1 200); do
    echo "INSERT INTO \`teacher\` (\`name\`,\`id_classroom\`,\`surname\`,\`patronymic\`) VALUES ('Иван$i',$(( i % 30 + 1 )),'Петров$i','Сергеевич');"
  done
  for i in $(seq 1 30); do
    echo "INSERT INTO \`classroom\` (\`placequantity\`,\`iscomputer\`,\`id_building\`,\`name\`) VALUES (30,$(( i % 3 == 0 )),1,'$(( 100 + i ))');"
  done
  days=(monday tuesday wednesday thursday friday saturday)
  for i in $(seq 0 59); do
    echo "INSERT INTO \`schedule\` (\`is_short\`,\`id_group\`,\`is_even_week\`,\`weekday\`) VALUES (0,$(( i / 6 + 1 )),$(( i % 2 )),'${days[$(( i % 6 ))]}');"
  done
} | "$root/scripts/db" root "$work/db" timetable

echo "== database throughput ($CLIENTS clients, ${DURATION}s each)"
g++ -O2 -std=c++20 -I"$root/src" "$root/bench/api/db_clients.cpp" "$root"/src/db/*.cpp "$root"/src/text/*.cpp \
  $(pkg-config --cflags --libs libmariadb) -pthread -o "$work/db_clients" || { echo "db_clients did not build"; exit 0; }
declare -A raw
yardstick() {  # mode: the database's own throughput through db_clients
  local mode=$1
  raw[$mode]=$("$work/db_clients" "$mode" "$dsn" "$DURATION" "$CLIENTS" 2>/dev/null | grep -E '^[0-9]+$' | tail -1 || true)
  raw[$mode]=${raw[$mode]:-0}
  printf '%-12s %10s queries/s\n' "$mode" "${raw[$mode]}"
}
# The insert yardstick runs after the reads of the endpoints, so that the rows it
# adds neither change what the reads return nor leave the server purging under them.
for mode in raw-point raw-list layer-point layer-list; do yardstick "$mode"; done
echo "(raw-*: plain Connector/C prepared statements; layer-*: the same reads through db::Database —"
echo " layer-point is firstByKey, the one statement behind GET /api/teacher/ID of an existing row)"

if [ ! -x "$SERVER" ]; then
  echo "== no server at $SERVER: build it (cmake -DCMAKE_BUILD_TYPE=Release) to measure the endpoints"
  exit 0
fi

echo "== server $SERVER"
mkdir -p "$work/run/log" "$work/run/output" "$work/run/input"
# The repository's pages, so that /plan/ renders the real page.
ln -s "$root/html" "$work/run/html"
ln -s "$root/static" "$work/run/static"
port=$(free_port)
(cd "$work/run" && TIMETABLE_DSN=$dsn exec "$SERVER" "$port" >/dev/null 2>"$work/server.err") &
server_pid=$!
for _ in $(seq 1 100); do
  curl -s -o /dev/null "http://127.0.0.1:$port/api/teacher/1" && break
  sleep 0.1
done
if ! kill -0 "$server_pid" 2>/dev/null; then
  echo "server did not start:"; cat "$work/server.err"; exit 0
fi

base="http://127.0.0.1:$port"
printf '%-34s %10s %10s %8s  %s\n' endpoint "req/s" "p99" ratio "yardstick"
measure() {  # name path yardstick-mode [wrk args...] (against $base)
  local name=$1 path=$2 yard=$3; shift 3
  local out rps p99 ratio
  out=$(wrk -t2 -c"$CLIENTS" -d"${DURATION}s" --latency "$@" "$base$path" 2>&1)
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  if [ -n "$rps" ] && [ "${raw[$yard]:-0}" != 0 ]; then
    ratio=$(awk -v a="$rps" -v b="${raw[$yard]}" 'BEGIN {printf "%.0f%%", 100 * a / b}')
  else
    ratio=-
  fi
  printf '%-34s %10s %10s %8s  %s\n' "$name" "${rps:-?}" "${p99:-?}" "$ratio" "$yard"
  RATIO[$name]=$ratio
  RPS[$name]=${rps:-?}
}
declare -A RATIO RPS

# The Go peer on the same database, started beside the service. Each of its
# measurements runs right after the service's of the same endpoint, so that a drift
# of the shared machine's load touches both alike. Its reads run before any POST, so
# that both lists hold the same 200 teachers; each POST follows a burst of inserts
# (the service's the raw-insert yardstick's, the peer's the service's), and an INSERT
# at the end of the auto-increment key costs the same whatever rows precede it.
peer_base=
if peer_bin=$("$root/bench/peer/build.sh" "$work/peer-build"); then
  mkdir -p "$work/peer"
  ln -s "$root/html" "$work/peer/html"
  peer_port=$(free_port)
  "$peer_bin" "$peer_port" "$dsn" "$work/peer" >/dev/null 2>"$work/peer.err" &
  peer_pid=$!
  for _ in $(seq 1 100); do
    curl -s -o /dev/null "http://127.0.0.1:$peer_port/api/teacher/1" && break
    sleep 0.1
  done
  if kill -0 "$peer_pid" 2>/dev/null; then
    peer_base="http://127.0.0.1:$peer_port"
  else
    echo "the Go peer did not start: $(head -n 1 "$work/peer.err")"
  fi
else
  echo "no Go peer: $peer_bin"
fi
measure_peer() {  # the same arguments as measure, against the Go peer
  [ -n "$peer_base" ] || return 0
  local service=$base name=$1
  shift
  base=$peer_base
  measure "peer $name" "$@"
  base=$service
}

measure "GET /api/teacher/ (list)" /api/teacher/ raw-list
measure_peer "GET /api/teacher/ (list)" /api/teacher/ raw-list
measure "GET /api/teacher/100" /api/teacher/100 raw-point
measure "GET /api/classroom/computer" /api/classroom/computer raw-point
measure "GET /api/groupschedule/day/monday" /api/groupschedule/day/monday raw-point
measure "GET /plan/" /plan/ -
measure_peer "GET /plan/" /plan/ -
yardstick raw-insert >/dev/null
measure "POST /api/teacher/" /api/teacher/ raw-insert -s "$root/bench/api/post_teacher.lua"
measure_peer "POST /api/teacher/" /api/teacher/ raw-insert -s "$root/bench/api/post_teacher.lua"
echo "(raw-insert: ${raw[raw-insert]} inserts/s)"

# The service against the Go peer: the service's rate over the peer's.
declare -A VS
if [ -n "$peer_base" ]; then
  echo "== service against the Go peer (bench/peer/, $CLIENTS clients)"
  printf '%-28s %10s %10s %8s\n' endpoint "service" "Go peer" ratio
  for name in "GET /api/teacher/ (list)" "POST /api/teacher/" "GET /plan/"; do
    VS[$name]=$(awk -v a="${RPS[$name]}" -v b="${RPS[peer $name]}" 'BEGIN {
      if (a + 0 > 0 && b + 0 > 0) printf "%.2fx", a / b; else print "-" }')
    printf '%-28s %10s %10s %8s\n' "$name" "${RPS[$name]}" "${RPS[peer $name]}" "${VS[$name]}"
  done
fi
peer_line() {  # name target [figure's tail] [anchor's tail]: an endpoint's TARGET line against the Go peer
  local name=$1 target=$2 more=${3:-} also=${4:-}
  if [ -n "$peer_base" ]; then
    echo "TARGET $name vs the Go peer | ${RPS[$name]} req/s = ${VS[$name]} the Go peer$more | Go peer ${RPS[peer $name]} req/s ($CLIENTS clients)$also | $target"
  else
    echo "TARGET $name vs the Go peer | ${RPS[$name]} req/s$more | (no Go peer in this run)$also | $target"
  fi
}

echo "server peak resident memory: $(awk '/^VmHWM/ {print $2, $3}' "/proc/$server_pid/status")"
echo "TARGET GET /api/teacher/ID | ${RPS[GET /api/teacher/100]} req/s = ${RATIO[GET /api/teacher/100]} of the raw point SELECT | raw-point ${raw[raw-point]} queries/s ($CLIENTS clients) | >= 80%"
peer_line "GET /api/teacher/ (list)" ">= 2x"
peer_line "POST /api/teacher/" ">= 2x" ", ${RATIO[POST /api/teacher/]} of the raw INSERT" ", raw-insert ${raw[raw-insert]} inserts/s"
peer_line "GET /plan/" ">= 3x"
echo "TARGET peak RSS under the API load | $(awk '/^VmHWM/ {print $2, $3}' "/proc/$server_pid/status") | (none) | < 40960 kB"
