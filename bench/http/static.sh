#!/usr/bin/env bash
# Load figures of the HTTP platform: wrk against nginx serving a 4 KiB CSS file
# (the yardstick) and against the service's static route, a page and a redirect,
# plus the service's resident memory. Prints figures; never fails.
#
#   bench/http/static.sh            (BENCH_BUILD=dir to choose the Release build dir)
set -u

REPO=$(cd "$(dirname "$0")/../.." && pwd)
. "$REPO/bench/http/nginx_conf.sh"
BUILD=$(realpath -m "${BENCH_BUILD:-$REPO/build-release}")
DURATION=${BENCH_DURATION:-10s}
TMP=$(mktemp -d /tmp/http-bench-XXXXXX)
chmod 755 "$TMP"  # nginx workers run as an unprivileged user
SERVER_PID=
NGINX_PID=

cleanup() {
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
    [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null
    rm -rf "$TMP"
}
trap cleanup EXIT

say() { printf '%s\n' "$*"; }

free_port() {
    /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

wait_for_port() {  # port -> 0 when something answers within 5 s
    for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# --- build (Release, own build dir) ---------------------------------------
if ! cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIMETABLE_TESTS=OFF >"$TMP/cmake.log" 2>&1 ||
   ! ninja -C "$BUILD" -j2 timetable-server tt_http >"$TMP/build.log" 2>&1; then
    say "build failed; see the log below"
    tail -20 "$TMP/cmake.log" "$TMP/build.log"
    exit 0
fi

# --- working directory ------------------------------------------------------
WORK=$TMP/work
mkdir -p "$WORK/log" "$WORK/static" "$WORK/html"
[ -d "$REPO/html" ] && cp -r "$REPO/html/." "$WORK/html/"
[ -d "$REPO/static" ] && cp -r "$REPO/static/." "$WORK/static/"
/usr/bin/python3 - "$WORK/static/bench.css" <<'PY'
import sys
rule = ".timetable td.lesson-{0} {{ padding: 2px 4px; border: 1px solid #c0c0c0; color: #222; }}\n"
css, i = "", 0
while len(css) < 4096:
    css += rule.format(i)
    i += 1
open(sys.argv[1], "w").write(css[:4096])
PY

# --- the service (no database: TIMETABLE_DSN unset) -------------------------
PORT=$(free_port)
(cd "$WORK" && exec env -u TIMETABLE_DSN "$BUILD/timetable-server" "$PORT" >"$TMP/server.out" 2>"$TMP/server.err") &
SERVER_PID=$!
SUBJECT="timetable-server"
if ! wait_for_port "$PORT"; then
    say "timetable-server did not listen; its output:"; cat "$TMP/server.out" "$TMP/server.err"
    kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=
    # The service has no route table yet: measure the platform behind a small
    # stand-in with the same kinds of routes.
    SUBJECT="platform-server (timetable-server did not listen)"
    if ! g++ -std=c++20 -O2 -DNDEBUG -I"$REPO/src" "$REPO/bench/http/platform_server.cpp" \
            "$BUILD/libtt_http.a" "$BUILD/libtt_text.a" -lboost_url -pthread -o "$TMP/platform-server" 2>"$TMP/cc.log"; then
        say "could not build the stand-in server:"; tail -20 "$TMP/cc.log"; exit 0
    fi
    (cd "$WORK" && exec "$TMP/platform-server" "$PORT" >"$TMP/server.out" 2>"$TMP/server.err") &
    SERVER_PID=$!
    if ! wait_for_port "$PORT"; then say "no server to measure"; cat "$TMP/server.err"; exit 0; fi
fi

# --- nginx, the yardstick ---------------------------------------------------
NPORT=$(free_port)
mkdir -p "$TMP/nginx"
nginx_conf "$TMP/nginx" "$NPORT" "$WORK"
/usr/sbin/nginx -c "$TMP/nginx/nginx.conf" -p "$TMP/nginx" 2>"$TMP/nginx/start.err" &
NGINX_PID=$!
if ! wait_for_port "$NPORT"; then
    say "nginx did not start:"; cat "$TMP/nginx/start.err"; NGINX_PID=
fi

# --- load -------------------------------------------------------------------
rss_kb() { awk -v k="$2" '$1 == k":" { print $2 }' "/proc/$1/status" 2>/dev/null; }

declare -A RPS P99
measure() {  # name url
    local out p50 errors
    out=$(wrk -t2 -c32 -d"$DURATION" --latency "$2" 2>&1)
    RPS[$1]=$(awk '/^Requests\/sec:/ { print $2 }' <<<"$out")
    P99[$1]=$(awk '$1 == "99%" { print $2 }' <<<"$out")
    p50=$(awk '$1 == "50%" { print $2 }' <<<"$out")
    errors=$(grep -E "Non-2xx|Socket errors" <<<"$out")
    printf '%-22s %12s req/s   p50 %-10s p99 %-10s %s\n' "$1" "${RPS[$1]:-?}" "${p50:-?}" "${P99[$1]:-?}" "$errors"
}

IDLE_RSS=$(rss_kb "$SERVER_PID" VmRSS)
say "subject: $SUBJECT on port $PORT; nginx on port $NPORT; wrk -t2 -c32 -d$DURATION"
say "load average before the run (2 shared cores): $(cut -d' ' -f1-3 /proc/loadavg)"
say "status of the measured URLs (service):"
for path in /static/bench.css /plan/ /plan; do
    code=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$PORT$path")
    say "  $path -> $code"
done
[ -n "$NGINX_PID" ] && measure "nginx static" "http://127.0.0.1:$NPORT/static/bench.css"
measure "service static" "http://127.0.0.1:$PORT/static/bench.css"
measure "service page /plan/" "http://127.0.0.1:$PORT/plan/"
measure "service redirect /plan" "http://127.0.0.1:$PORT/plan"
PEAK_RSS=$(rss_kb "$SERVER_PID" VmHWM)

say ""
if [ -n "${RPS[nginx static]:-}" ] && [ -n "${RPS[service static]:-}" ]; then
    ratio=$(awk -v s="${RPS[service static]}" -v n="${RPS[nginx static]}" 'BEGIN { if (n > 0) printf "%.0f", 100 * s / n }')
    say "static file: service/nginx = ${ratio}%   (target >= 90%)"
    say "TARGET static file | ${RPS[service static]} req/s = ${ratio}% of nginx | nginx ${RPS[nginx static]} req/s | >= 90%"
fi
say "p99 page ${P99[service page /plan/]:-?}, redirect ${P99[service redirect /plan]:-?}   (target < 5ms each)"
say "RSS idle ${IDLE_RSS:-?} kB (target < 10240 kB), peak after load (VmHWM) ${PEAK_RSS:-?} kB"
exit 0
