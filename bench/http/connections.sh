#!/usr/bin/env bash
# Connection figures of the service on a private MariaDB:
#  - 10,000 idle connections held open: the time of a GET of /api/teacher/1 meanwhile,
#    the service's resident memory and threads, and how a connection over the cap
#    is answered;
#  - wrk at 32 and at 1,000 active connections on /api/teacher/1 and /plan/:
#    throughput, p99 and the ratio of the two throughputs, beside nginx serving
#    the same page (the rendered /plan/ as a static file) at both counts.
# Lines that begin with "TARGET" hold a target's figure and its anchor (bench/targets.sh
# gathers them).
# Prints figures; never fails.
#
#   bench/http/connections.sh       BENCH_BUILD=dir (Release build dir, default build-release),
#                                   BENCH_SERVER=binary (measure that binary instead, no build),
#                                   DURATION=seconds per wrk run (10), IDLE=connections (10000)
set -u

REPO=$(cd "$(dirname "$0")/../.." && pwd)
. "$REPO/bench/http/nginx_conf.sh"
BUILD=$(realpath -m "${BENCH_BUILD:-$REPO/build-release}")
DURATION=${DURATION:-10}
IDLE=${IDLE:-10000}
TMP=$(mktemp -d /tmp/conn-bench-XXXXXX)
SERVER_PID=
HOLDER_PID=

NGINX_PID=

cleanup() {
    [ -n "$HOLDER_PID" ] && kill "$HOLDER_PID" 2>/dev/null && wait "$HOLDER_PID" 2>/dev/null
    [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
    "$REPO/scripts/db" stop "$TMP/db" >/dev/null 2>&1
    rm -rf "$TMP"
}
trap cleanup EXIT

say() { printf '%s\n' "$*"; }
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
status_kb() { awk -v k="$2" '$1 == k":" { print $2 }' "/proc/$1/status" 2>/dev/null; }
# Descriptors for the clients of this script (wrk, the idle-connection holder).
ulimit -n "$(ulimit -Hn)" 2>/dev/null

# --- the binary ---------------------------------------------------------------
SERVER=${BENCH_SERVER:-}
if [ -z "$SERVER" ]; then
    if ! cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIMETABLE_TESTS=OFF >"$TMP/cmake.log" 2>&1 ||
       ! ninja -C "$BUILD" -j2 timetable-server >"$TMP/build.log" 2>&1; then
        say "build failed; see the log below"; tail -20 "$TMP/cmake.log" "$TMP/build.log"; exit 0
    fi
    SERVER=$BUILD/timetable-server
fi

# --- database with one teacher ------------------------------------------------
if ! "$REPO/scripts/db" start "$TMP/db" "$(free_port)" >/dev/null 2>"$TMP/db.err"; then
    say "MariaDB did not start:"; cat "$TMP/db.err"; exit 0
fi
DSN=$("$REPO/scripts/db" dsn "$TMP/db")
echo "INSERT INTO \`teacher\` (\`name\`,\`id_classroom\`,\`surname\`,\`patronymic\`) VALUES ('Иван',1,'Петров','Сергеевич');" |
    "$REPO/scripts/db" root "$TMP/db" timetable

# --- the service --------------------------------------------------------------
WORK=$TMP/work
mkdir -p "$WORK/log" "$WORK/static" "$WORK/html" "$WORK/input" "$WORK/output"
cp -r "$REPO/html/." "$WORK/html/"
cp -r "$REPO/static/." "$WORK/static/"
PORT=$(free_port)
BASE=http://127.0.0.1:$PORT
# The cap leaves room for the idle connections, the measuring client and wrk.
(cd "$WORK" && TIMETABLE_DSN=$DSN TIMETABLE_MAX_CONNECTIONS=$((IDLE + 1100)) exec "$SERVER" "$PORT" \
    >"$TMP/server.out" 2>"$TMP/server.err") &
SERVER_PID=$!
for _ in $(seq 100); do curl -s -o /dev/null "$BASE/api/teacher/1" && break; sleep 0.1; done
if ! kill -0 "$SERVER_PID" 2>/dev/null; then say "the service did not start:"; cat "$TMP/server.err"; exit 0; fi

say "subject: $SERVER"
say "load average before the run (2 shared cores): $(cut -d' ' -f1-3 /proc/loadavg)"
say "GET /api/teacher/1 -> $(curl -s "$BASE/api/teacher/1")"

# Times of n GETs, one after another: "median max" in milliseconds.
get_times() {  # url n
    for _ in $(seq "$2"); do curl -s -o /dev/null -w '%{time_total}\n' "$1"; done |
        sort -n | awk '{ t[NR] = $1 * 1000 } END { printf "%.1f %.1f", t[int((NR + 1) / 2)], t[NR] }'
}

# --- idle connections ---------------------------------------------------------
say ""
say "== $IDLE idle connections"
read -r median max <<<"$(get_times "$BASE/api/teacher/1" 20)"
say "before: GET /api/teacher/1 median ${median} ms, max ${max} ms; RSS $(status_kb "$SERVER_PID" VmRSS) kB, threads $(status_kb "$SERVER_PID" Threads)"
/usr/bin/python3 - "$PORT" "$IDLE" >"$TMP/holder.out" 2>&1 <<'PY' &
import socket, sys, time
port, count = int(sys.argv[1]), int(sys.argv[2])
held = []
try:
    for _ in range(count):
        held.append(socket.create_connection(("127.0.0.1", port), timeout=10))
except OSError as e:
    print("opened", len(held), "then:", e, flush=True)
print("ready", len(held), flush=True)
time.sleep(3600)
PY
HOLDER_PID=$!
for _ in $(seq 600); do grep -q '^ready' "$TMP/holder.out" 2>/dev/null && break; sleep 0.1; done
sleep 1  # the last accepts settle
say "holder: $(tr '\n' ' ' <"$TMP/holder.out")"
say "open descriptors of the service: $(ls "/proc/$SERVER_PID/fd" 2>/dev/null | wc -l)"
read -r median max <<<"$(get_times "$BASE/api/teacher/1" 20)"
say "held:   GET /api/teacher/1 median ${median} ms, max ${max} ms (target < 50 ms); RSS $(status_kb "$SERVER_PID" VmRSS) kB (target < 65536 kB), threads $(status_kb "$SERVER_PID" Threads)"
say "TARGET $IDLE idle connections | RSS $(status_kb "$SERVER_PID" VmRSS) kB, GET max ${max} ms | (none) | < 65536 kB, < 50 ms"
kill "$HOLDER_PID" 2>/dev/null; wait "$HOLDER_PID" 2>/dev/null; HOLDER_PID=
sleep 2
say "after:  RSS $(status_kb "$SERVER_PID" VmRSS) kB, threads $(status_kb "$SERVER_PID" Threads), peak RSS (VmHWM) $(status_kb "$SERVER_PID" VmHWM) kB"

# --- nginx, the yardstick: the same page as a static file ------------------------
NGINX_BASE=
if [ -x /usr/sbin/nginx ]; then
    mkdir -p "$TMP/nginx/root/plan"
    chmod 755 "$TMP" "$TMP/nginx" "$TMP/nginx/root" "$TMP/nginx/root/plan"  # workers run unprivileged
    curl -s "$BASE/plan/" >"$TMP/nginx/root/plan/index.html"
    chmod 644 "$TMP/nginx/root/plan/index.html"
    NPORT=$(free_port)
    nginx_conf "$TMP/nginx" "$NPORT" "$TMP/nginx/root"
    /usr/sbin/nginx -c "$TMP/nginx/nginx.conf" -p "$TMP/nginx" 2>"$TMP/nginx/start.err" &
    NGINX_PID=$!
    for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$NPORT/plan/" && break; sleep 0.1; done
    if curl -s -o /dev/null "http://127.0.0.1:$NPORT/plan/"; then NGINX_BASE=http://127.0.0.1:$NPORT
    else say "nginx did not start: $(cat "$TMP/nginx/start.err")"; fi
fi

# --- active connections -------------------------------------------------------
say ""
say "== wrk -t2, ${DURATION}s each"
declare -A RPS P99
printf '%-22s %6s %12s %10s %10s  %s\n' path conns "req/s" p50 p99 errors
measure() {  # name url connections
    local out rps p50 p99 errors
    out=$(wrk -t2 -c"$3" -d"${DURATION}s" --latency "$2" 2>&1)
    rps=$(awk '/^Requests\/sec:/ { print $2 }' <<<"$out")
    p50=$(awk '$1 == "50%" { print $2 }' <<<"$out")
    p99=$(awk '$1 == "99%" { print $2 }' <<<"$out")
    errors=$(grep -E "Non-2xx|Socket errors" <<<"$out" | tr '\n' ' ')
    RPS[$1 $3]=${rps:-0}
    P99[$1 $3]=${p99:-?}
    printf '%-22s %6s %12s %10s %10s  %s\n' "$1" "$3" "${rps:-?}" "${p50:-?}" "${p99:-?}" "$errors"
}
# Side by side, each count in turn, so that a change of load on the machine
# touches both subjects alike.
for conns in 32 1000; do
    measure /api/teacher/1 "$BASE/api/teacher/1" "$conns"
    measure /plan/ "$BASE/plan/" "$conns"
    [ -n "$NGINX_BASE" ] && measure "nginx /plan/" "$NGINX_BASE/plan/" "$conns"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.0f%%", 100 * a / b; else print "?" }'; }
for path in /api/teacher/1 /plan/; do
    say "TARGET 1000 connections $path | ${RPS[$path 1000]} req/s = $(ratio "${RPS[$path 1000]}" "${RPS[$path 32]}") of 32 connections, p99 ${P99[$path 1000]} | nginx /plan/ p99 ${P99[nginx /plan/ 1000]:-?} ($(ratio "${RPS[nginx /plan/ 1000]:-0}" "${RPS[nginx /plan/ 32]:-0}") of its 32) | >= 95%, p99 < 100ms"
done
say "peak RSS (VmHWM) $(status_kb "$SERVER_PID" VmHWM) kB"

# --- over the cap -------------------------------------------------------------
say ""
say "== over the cap (TIMETABLE_MAX_CONNECTIONS=2, two connections held)"
kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null
PORT=$(free_port)
(cd "$WORK" && TIMETABLE_MAX_CONNECTIONS=2 exec "$SERVER" "$PORT" >/dev/null 2>&1) &
SERVER_PID=$!
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$PORT/plan/" && break; sleep 0.1; done
/usr/bin/python3 - "$PORT" <<'PY'
import socket, sys, time
port = int(sys.argv[1])
held = [socket.create_connection(("127.0.0.1", port)) for _ in range(2)]
time.sleep(0.2)
start = time.time()
with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
    s.sendall(b"GET /plan/ HTTP/1.1\r\nHost: x\r\n\r\n")
    reply = b""
    try:
        while chunk := s.recv(4096):
            reply += chunk
    except OSError as e:
        reply += b" (" + str(e).encode() + b")"
status = reply.split(b"\r\n")[0].decode(errors="replace") or "(nothing)"
retry = [l for l in reply.split(b"\r\n") if l.lower().startswith(b"retry-after")]
print(f"third connection: {status}, {retry[0].decode() if retry else 'no Retry-After'}, "
      f"closed after {1000 * (time.time() - start):.1f} ms")
PY
exit 0
