#!/usr/bin/env bash
# Installs the Debian packages one job needs; only what is missing.
#
#   tools/setup.sh play          build and run the game (./tools/play.sh)
#   tools/setup.sh server        build and run the game server, with a local PostgreSQL
#   tools/setup.sh test          everything the test command runs (./tools/test.sh)
#   tools/setup.sh SET --list    print the set's packages, one a line, and install nothing
set -euo pipefail

usage() {
  echo "usage: tools/setup.sh play|server|test [--list]" >&2
  exit 2
}

# Building the game: the compiler, its libraries, and what the asset generator draws and speaks with
# (and the X core fonts SDL's message box draws with when the saved game cannot be opened).
PLAY=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libboost-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libcpp-httplib-dev libfmt-dev
  libpq-dev libcairo2-dev libvorbis-dev
  fonts-nanum fonts-dejavu-core espeak-ng
  xfonts-base
)
# The server is built from the same tree (its promotion pictures come from the game's art), so it
# needs the game's build set, and a PostgreSQL server to run against.
SERVER=("${PLAY[@]}" postgresql)
# The tests: test libraries, a virtual display, audio measurement, fuzzing, the format check, load tests, the browser
# build and its page test, the server deployment check behind nginx, and the package checks.
TEST=(
  "${SERVER[@]}" git
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils sox libsox-fmt-all python3
  clang libfuzzer-14-dev clang-format wrk nginx-light curl openssl
  emscripten dpkg-dev chromium fonttools pngquant
  lintian desktop-file-utils appstream systemd
)

[ $# -ge 1 ] || usage
set_name=$1
shift
list_only=0
for a in "$@"; do
  case "$a" in
    --list) list_only=1 ;;
    *) usage ;;
  esac
done
case "$set_name" in
  play) PACKAGES=("${PLAY[@]}") ;;
  server) PACKAGES=("${SERVER[@]}") ;;
  test)
    PACKAGES=("${TEST[@]}")
    # The browser test's driver comes from npm; a node installed with its own npm keeps that one.
    if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi
    ;;
  *) usage ;;
esac

if [ "$list_only" -eq 1 ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
