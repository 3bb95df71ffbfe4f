#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNEFALL_TESTS=OFF -DDUNEFALL_BENCH=OFF >/dev/null
cmake --build build/release --target dunefall dunefall-sim
exec ./build/release/app/dunefall "$@"
