#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer and runs it briefly from its seed
# corpus. Usage: run.sh TARGET BUILD_DIR [SECONDS]
#   TARGET: json_record (the JSON record reader) or http_wire (request targets,
#   the multiplexer, redirects, reply heads, ranges, dates, sniffing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
target=$1
out=$2
seconds=${3:-20}
case "$target" in
  json_record) sources=("$root"/src/json/*.cpp "$root"/src/text/*.cpp) ;;
  # Everything of the platform but the server itself (the one file with Beast).
  http_wire) sources=($(ls "$root"/src/http/*.cpp | grep -v '/server.cpp$') "$root"/src/text/*.cpp) ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$here/${target}_fuzz.cpp" "${sources[@]}" -lboost_json -lboost_url \
  -o "$out/$target-fuzz"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$here/corpus/$target"/* "$corpus"/
"$out/$target-fuzz" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
