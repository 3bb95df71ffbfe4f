#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz/ (clang, AddressSanitizer, UBSan), built into build/fuzz.
#   ./scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]   build, then fuzz one target
#   ./scripts/fuzz.sh all SECONDS                            each target in turn
#   ./scripts/fuzz.sh --build                                only build
#   ./scripts/fuzz.sh --list                                 name the targets
# Seeds come from tests/fuzz/corpus/TARGET (kept in the tree); what the fuzzer learns goes to
# build/fuzz/corpus/TARGET, and a crashing input to build/fuzz/crashes/TARGET-*. Exit status 1
# when a target crashed, leaked or timed out.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build/fuzz
TARGETS=(fuzz_remote_config fuzz_level_catalogue fuzz_recording fuzz_template fuzz_panel_layout
  fuzz_animator_controller fuzz_save_prefs)

build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DDUNEFALL_FUZZ=ON -DDUNEFALL_TESTS=OFF \
      -DDUNEFALL_BENCH=OFF >/dev/null
  fi
  # Only the libraries the targets link and the targets themselves; the programs are not needed.
  cmake --build "$BUILD" --target fuzz_all
}

run() {
  local target=$1 seconds=$2
  shift 2
  local bin=$BUILD/tests/fuzz/$target
  [ -x "$bin" ] || { echo "fuzz.sh: no target $target (see --list)" >&2; exit 2; }
  mkdir -p "$BUILD/corpus/$target" "$BUILD/crashes"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
  export DUNEFALL_NO_AUDIO=1
  "$bin" "$BUILD/corpus/$target" "$ROOT/tests/fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$target-" "$@"
}

case "${1:-}" in
  --build) build ;;
  --list) printf '%s\n' "${TARGETS[@]}" ;;
  all)
    build
    for t in "${TARGETS[@]}"; do run "$t" "${2:?seconds}"; done ;;
  fuzz_*)
    [ -n "${2:-}" ] || { echo "usage: fuzz.sh TARGET SECONDS" >&2; exit 2; }
    build
    run "$@" ;;
  --run-built)  # for the test suite: the build is already done
    shift
    run "$@" ;;
  *) sed -n '2,10p' "$0" >&2; exit 2 ;;
esac
