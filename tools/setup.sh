#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libboost-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev
  fonts-nanum fonts-dejavu-core
  xvfb xauth xdotool espeak-ng sox libsox-fmt-all python3
  libcairo2-dev libvorbis-dev
  libpq-dev postgresql clang libfuzzer-14-dev wrk nginx-light curl openssl
  emscripten dpkg-dev chromium fonttools
)
# The browser test's driver comes from npm; a node installed with its own npm keeps that one.
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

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
