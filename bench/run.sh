#!/usr/bin/env bash
# Builds the release benchmarks and runs them all once: the table goes to the terminal, every
# figure with its counters to build/rel/bench.json. Extra arguments go to the benchmark binary
# (for example --benchmark_filter=FingerCut). tools/bench_table.py turns bench.json into the
# README's table.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNEFALL_TESTS=OFF -DDUNEFALL_BENCH=ON >/dev/null
cmake --build build/rel -j"$jobs"
model=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "machine: $(nproc) cpus, $model"
build/rel/bench/dunefall_bench --benchmark_out=build/rel/bench.json --benchmark_out_format=json \
  "--benchmark_context=cpu_model=$model" "$@"
echo "README table: python3 tools/bench_table.py build/rel/bench.json --readme README.md"
