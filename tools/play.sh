#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -x build/release/src/app/velmora ]; then
  exec build/release/src/app/velmora "$@"
else
  exec build/release/tools/velmora-tool sim --room 0 --hands 1000 "$@"
fi
