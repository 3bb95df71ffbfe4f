#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and UBSan, warnings
# as errors) and the fuzz targets (clang, build/fuzz), and runs every test, each fuzz target
# for a few seconds on its seed corpus among them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUNEFALL_SANITIZE=ON -DDUNEFALL_WERROR=ON \
  -DDUNEFALL_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DDUNEFALL_FUZZ_SMOKE=ON >/dev/null
cmake --build build/test
./scripts/fuzz.sh --build
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
