#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz (the game's own presets use gcc, which has
# no libFuzzer). Every library they use is instrumented as well.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzzers -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
