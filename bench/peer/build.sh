#!/usr/bin/env bash
# Builds the Go peer of the API benchmark (bench/peer/main.go) into OUTDIR and prints
# the binary's path. Debian's Go and MySQL driver are installed first when missing;
# the build is offline, in GOPATH mode against the driver's Debian sources.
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
PACKAGES=(golang-go golang-github-go-sql-driver-mysql-dev)

if ! command -v go >/dev/null 2>&1 || [ ! -d "$DRIVER" ]; then
  SUDO=
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "peer: Go or its MySQL driver is missing, and installing needs root"; exit 1; }
    SUDO="sudo -n"
  fi
  # An install from a stale package list fails; the list is refreshed then, once.
  if ! $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}" >"$out/apt.log" 2>&1; then
    $SUDO apt-get update -qq >>"$out/apt.log" 2>&1
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}" >>"$out/apt.log" 2>&1 ||
      { echo "peer: apt-get could not install ${PACKAGES[*]} (see $out/apt.log)"; exit 1; }
  fi
fi

export GO111MODULE=off GOPATH=$GOPATH_DIR GOFLAGS=
# A HOME-less shell has no default build cache.
[ -n "${HOME:-}" ] || export GOCACHE=$out/go-cache
if ! go build -o "$out/peer" "$here/main.go" >"$out/build.log" 2>&1; then
  echo "peer: go build failed: $(head -n 1 "$out/build.log")"
  exit 1
fi
echo "$out/peer"
