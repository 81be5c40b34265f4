#!/usr/bin/env bash
# Installs what is missing for the game, builds the game alone (no tests or benchmarks) and starts
# it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh play
cmake --preset play >/dev/null
cmake --build --preset play
exec build/play/src/app/velmora "$@"
