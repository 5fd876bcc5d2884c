#!/usr/bin/env bash
# Builds the JSON record reader's fuzz target with clang's libFuzzer and runs it
# briefly from the seed corpus. Usage: run.sh BUILD_DIR [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1
seconds=${2:-20}
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$here/json_record_fuzz.cpp" "$root"/src/json/*.cpp -lboost_json \
  -o "$out/json-record-fuzz"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$here"/corpus/json_record/* "$corpus"/
"$out/json-record-fuzz" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
