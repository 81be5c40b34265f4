#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once optimised, once under ASan + UBSan, the
# browser build's, and the checks of the Debian packages.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test
# The code keeps to .clang-format (tools/check_format.sh --fix formats what does not).
bash tools/check_format.sh
for preset in release asan; do
  # A new compiler warning fails the command.
  cmake --preset "$preset" -DVELMORA_WERROR=ON >/dev/null
  cmake --build --preset "$preset"
  # The server's tests also run against a throw-away PostgreSQL server of their own.
  bash server/tests/with_postgres.sh ctest --preset "$preset"
done
# Every fuzz target for a few seconds (fuzz/run.sh TARGET SECONDS runs one for longer).
bash fuzz/run.sh all 3
# The browser build: its test suites under node and a visit to the served page in headless Chromium.
bash tools/web/test.sh
# The Debian packages: built, then checked (lintian, the desktop entry and metainfo, the service unit,
# the game and the server run from the packages unpacked into a scratch root).
bash tools/package.sh
bash tools/packaging/check_packages.sh
