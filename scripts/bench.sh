#!/usr/bin/env bash
# Runs every benchmark program of a build directory, one after the other.
set -euo pipefail
dir=${1:?usage: bench.sh BUILD_DIR}
shopt -s nullglob
benches=("$dir"/bench_*)
[[ ${#benches[@]} -eq 0 ]] && { echo "bench: no benchmarks in $dir" >&2; exit 1; }
for b in "${benches[@]}"; do
  [[ -x $b ]] || continue
  echo "== ${b##*/}"
  "$b"
done
