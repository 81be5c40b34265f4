#!/usr/bin/env bash
# Builds the Debian packages into build/packages/: velmora (the game and velmora-tool) and
# velmora-server (the server as a systemd service), then draws the screenshots of the game's
# metainfo with the packaged game itself (build/packages/screenshots/).
set -euo pipefail
cd "$(dirname "$0")/.."
# The game's build set, and dpkg-shlibdeps for the packages' library dependencies.
bash tools/setup.sh play
if ! command -v dpkg-shlibdeps >/dev/null 2>&1; then
  echo "package.sh: dpkg-shlibdeps is missing: install dpkg-dev (tools/setup.sh test installs it)" >&2
  exit 1
fi
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build/packages/*.deb
(cd build/package && cpack --config CPackConfig.cmake >/dev/null)
ls build/packages/*.deb

# The screenshots come from the game as packaged: unpacked into a scratch root and run from there.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x build/packages/velmora_*_amd64.deb "$root"
shots=build/packages/screenshots
mkdir -p "$shots"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for shot in lobby table; do
  room=(--scene LobyScene)
  if [ "$shot" = table ]; then room=(--room 1 --seed 7); fi
  "$root/usr/games/velmora" --headless --lang en --signin fail --data-dir "$root/data-$shot" --window 1280x720 \
    "${room[@]}" --script "tools/packaging/${shot}_screenshot.txt" >/dev/null 2>&1
done
echo "screenshots: $shots/lobby.png $shots/table.png"
