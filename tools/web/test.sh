#!/usr/bin/env bash
# The browser build's tests: builds and serves the page with tools/web.sh on a free port, runs the
# rules engine's and the table's test suites compiled for the browser under node, then plays a visit in
# headless Chromium against the served page (tests/web/page_test.mjs, then the app checks of
# tests/web/app_test.mjs). Screenshots and the page's measurements are left in build/web/test/.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=build/web/test
mkdir -p "$out"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

./tools/web.sh --port "$port" > "$out/serve.log" 2>&1 &
serve=$!
stop() { kill "$serve" 2>/dev/null || true; wait "$serve" 2>/dev/null || true; }
trap stop EXIT
# The first run builds the libraries too; later runs only what changed.
until grep -qx "serving at http://127.0.0.1:$port/" "$out/serve.log"; do
  if ! kill -0 "$serve" 2>/dev/null; then
    echo "web test: tools/web.sh stopped before serving:" >&2
    tail -30 "$out/serve.log" >&2
    exit 1
  fi
  sleep 1
done
grep '^web.sh: the page' "$out/serve.log" || true

ctest --preset web

# The page test's driver, installed from the committed lock file when it changed.
(cd tests/web && lock=$(sha256sum package-lock.json | cut -d' ' -f1) &&
  if [ "$(cat node_modules/.lock-sha256 2>/dev/null)" != "$lock" ]; then
    npm ci --no-audit --no-fund --loglevel=error && echo "$lock" > node_modules/.lock-sha256
  fi)
status=0
node tests/web/page_test.mjs "http://127.0.0.1:$port/" "$out" | tee "$out/page_test.log" || status=1
# The page as an app: turning and resizing, two tabs, a browser killed at a save, controls' sizes.
# Each killed browser costs a fresh start of Chromium and the game (about half a minute), so the test
# command kills it twice for each kind of change; the full check is ten rounds:
#   VELMORA_KILL_ROUNDS=10 node tests/web/app_test.mjs URL OUT kill
VELMORA_KILL_ROUNDS=${VELMORA_KILL_ROUNDS:-2} \
  node tests/web/app_test.mjs "http://127.0.0.1:$port/" "$out/app" | tee "$out/app_test.log" || status=1
exit "$status"
