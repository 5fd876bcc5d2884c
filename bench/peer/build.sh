#!/usr/bin/env bash
# Builds the Go peer of the API benchmark (bench/peer/main.go) into OUTDIR and prints
# the binary's path. Debian's Go and MySQL driver are installed first when missing
# (scripts/install-deps); the build is offline, in GOPATH mode against the driver's
# Debian sources.
# On failure: one line on standard output and a non-zero exit.
#
#   bench/peer/build.sh OUTDIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-}
[ -n "$out" ] || { echo "usage: bench/peer/build.sh OUTDIR"; exit 2; }
mkdir -p "$out" 2>/dev/null || { echo "peer: cannot create $out"; exit 1; }
out=$(cd "$out" && pwd)

GOPATH_DIR=/usr/share/gocode
DRIVER=$GOPATH_DIR/src/github.com/go-sql-driver/mysql

if ! command -v go >/dev/null 2>&1 || [ ! -d "$DRIVER" ]; then
  WITH_GO_PEER=1 "$here/../../scripts/install-deps" >"$out/apt.log" 2>&1 ||
    { echo "peer: Go or its MySQL driver could not be installed (see $out/apt.log)"; exit 1; }
fi

export GO111MODULE=off GOPATH=$GOPATH_DIR GOFLAGS=
# A HOME-less shell has no default build cache.
[ -n "${HOME:-}" ] || export GOCACHE=$out/go-cache
if ! go build -o "$out/peer" "$here/main.go" >"$out/build.log" 2>&1; then
  echo "peer: go build failed: $(head -n 1 "$out/build.log")"
  exit 1
fi
echo "$out/peer"
