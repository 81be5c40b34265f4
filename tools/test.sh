#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once optimised, once under ASan + UBSan, and
# the browser build's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  # The server's tests also run against a throw-away PostgreSQL server of their own.
  bash server/tests/with_postgres.sh ctest --preset "$preset"
done
# Every fuzz target for a few seconds (fuzz/run.sh TARGET SECONDS runs one for longer).
bash fuzz/run.sh all 3
# The browser build: its test suites under node and a visit to the served page in headless Chromium.
bash tools/web/test.sh
