#!/usr/bin/env bash
# Cluster benchmark: throughput of GET /api/teacher/1 and POST /api/teacher/ through
# nginx with 1, 2 and 3 service instances over the three-node Galera cluster (behind
# HAProxy), beside one instance on the single private database. On one small machine
# every part shares the same cores: the table shows the cost of replication and the
# shape of scaling, not a speed-up. One instance is also measured without nginx,
# with and without read-your-writes. Prints figures; never fails a run.
#
#   bench/cluster/run.sh        (DURATION=10 seconds per measurement, CLIENTS=32)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
DURATION=${DURATION:-10}
CLIENTS=${CLIENTS:-32}
SERVER=${TIMETABLE_SERVER:-$root/build/timetable-server}
export TIMETABLE_SERVER=$SERVER

free_ports() { python3 -c '
import socket, sys
ss = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in ss: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in ss))' "$1"; }

if [ ! -x "$SERVER" ]; then
  echo "no server at $SERVER: build it (cmake -DCMAKE_BUILD_TYPE=Release) to run this benchmark"
  exit 0
fi

work=$(mktemp -d /tmp/tt-bench-cluster.XXXXXX)
chmod 0755 "$work"  # the database and proxy users traverse it
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
  "$root/scripts/db" stop "$work/db" >/dev/null 2>&1
  [ -d "$work/cluster" ] && CLUSTER_DIR=$work/cluster "$root/scripts/cluster" purge >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

declare -A result
# measure KEY get|post BASE-URL TOKEN: requests per second and p99 into result[KEY.get|post]
measure() {
  local key=$1 kind=$2 base=$3 token=$4 out
  if [ "$kind" = get ]; then
    out=$(wrk -t2 -c"$CLIENTS" -d"${DURATION}s" --latency "$base/api/teacher/1" 2>&1)
  else
    out=$(TOKEN=$token wrk -t2 -c"$CLIENTS" -d"${DURATION}s" --latency -s "$root/bench/cluster/post_teacher.lua" \
      "$base/api/teacher/" 2>&1)
  fi
  result[$key.$kind]="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out") $(awk '$1 == "99%" {print $2}' <<<"$out")"
}
row() {  # label key
  local g p
  read -r -a g <<<"${result[$2.get]:-- -}"
  read -r -a p <<<"${result[$2.post]:-- -}"
  printf '%-36s %10s %9s %10s %9s\n' "$1" "${g[0]:--}" "${g[1]:--}" "${p[0]:--}" "${p[1]:--}"
}

# One instance on the private database, straight (no nginx, no HAProxy).
read -r db_port http_port < <(free_ports 2)
if "$root/scripts/db" start "$work/db" "$db_port" --demo >/dev/null 2>&1; then
  mkdir -p "$work/run/log" "$work/run/output"
  for name in html static input models.txt; do ln -s "$root/$name" "$work/run/$name"; done
  token=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
  printf '[{"Name":"bench","Token":"%s"}]\n' "$token" >"$work/run/tokens.json"
  (cd "$work/run" && TIMETABLE_DSN=$("$root/scripts/db" dsn "$work/db") TIMETABLE_AUTH=writes \
    exec "$SERVER" "$http_port" >/dev/null 2>&1) &
  server_pid=$!
  for _ in $(seq 1 100); do curl -s -o /dev/null "http://127.0.0.1:$http_port/api/" && break; sleep 0.1; done
  measure private get "http://127.0.0.1:$http_port" "$token"
  measure private post "http://127.0.0.1:$http_port" "$token"
  kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; server_pid=
  "$root/scripts/db" stop "$work/db" >/dev/null 2>&1
else
  echo "private MariaDB did not start"
fi

# The cluster, growing from one instance to three behind nginx.
read -r -a p < <(free_ports 17)
export CLUSTER_DIR=$work/cluster CLUSTER_HTTP_PORT=${p[0]} CLUSTER_DB_PORT=${p[1]} \
  CLUSTER_NODE_PORTS="${p[*]:2:3}" CLUSTER_GALERA_PORTS="${p[*]:5:3}" CLUSTER_IST_PORTS="${p[*]:8:3}" \
  CLUSTER_SST_PORTS="${p[*]:11:3}" CLUSTER_SERVICE_PORTS="${p[*]:14:3}"
cluster_up() {
  "$root/scripts/cluster" up "$1" >"$work/up.log" 2>&1 && return 0
  echo "scripts/cluster up $1 failed:"; tail -5 "$work/up.log"; return 1
}
# Every read first: the reads' id check counts the whole teacher table, which the
# writes grow.
# One instance also straight (it needs no nginx), and once more with every read
# waiting for the cluster (no read-your-writes), to show what each part costs.
first_instance="http://127.0.0.1:${p[14]}"
restart_instance1() {  # value of CLUSTER_READ_YOUR_WRITES
  local pid
  pid=$(cat "$CLUSTER_DIR/instance1/pid")
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  CLUSTER_READ_YOUR_WRITES=$1 "$root/scripts/cluster" start-instance 1 >>"$work/up.log" 2>&1
}
ok=1
for n in 1 2 3; do
  cluster_up "$n" || { ok=0; break; }
  measure "cluster$n" get "http://127.0.0.1:$CLUSTER_HTTP_PORT" ""
  if [ "$n" = 1 ]; then
    measure straight get "$first_instance" ""
    restart_instance1 "" && measure waiting get "$first_instance" ""
    restart_instance1 10
  fi
done
if [ "$ok" = 1 ]; then
  token=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[0]["Token"])' "$CLUSTER_DIR/tokens.json")
  for n in 1 2 3; do
    cluster_up "$n" || break
    measure "cluster$n" post "http://127.0.0.1:$CLUSTER_HTTP_PORT" "$token"
    [ "$n" = 1 ] && measure straight post "$first_instance" "$token"
  done
fi

echo "($CLIENTS connections, ${DURATION}s each, wrk on the same machine)"
printf '%-36s %10s %9s %10s %9s\n' setup "GET req/s" "GET p99" "POST req/s" "POST p99"
row "1 instance, private MariaDB" private
row "1 instance, 3 Galera nodes" straight
row "  the same, every read waiting" waiting
for n in 1 2 3; do row "$n instance(s), nginx, 3 Galera nodes" "cluster$n"; done
echo "(GET /api/teacher/1 and POST /api/teacher/; a POST over Galera waits for certification by every node;"
echo " the instances read with TIMETABLE_READ_YOUR_WRITES=10, the waiting row without it)"
ratio() { awk -v a="${1:-0}" -v b="${2:-0}" 'BEGIN { if (a > 0 && b > 0) printf "%.0f%%", 100 * a / b; else print "-" }'; }
read -r -a pg <<<"${result[private.get]:-0 -}"; read -r -a pp <<<"${result[private.post]:-0 -}"
read -r -a sg <<<"${result[straight.get]:-0 -}"; read -r -a sp <<<"${result[straight.post]:-0 -}"
echo "TARGET cluster reads, 1 instance | ${sg[0]} req/s = $(ratio "${sg[0]}" "${pg[0]}") of the private database | private ${pg[0]} req/s | >= 60%"
echo "TARGET cluster writes, 1 instance | ${sp[0]} req/s = $(ratio "${sp[0]}" "${pp[0]}") of the private database | private ${pp[0]} req/s | >= 25%"
