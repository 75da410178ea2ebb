#!/usr/bin/env bash
# Installs every system package the build, the tests and the content tools need.
# Idempotent: packages already present are skipped, so a warm machine returns at once.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  # libsdl2-mixer-dev for its header only: the desktop build mixes its sound
  # itself, and the browser build compiles SDL_mixer from source.
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libcairo2-dev librsvg2-dev libwebp-dev libpng-dev
  libsqlite3-dev libcurl4-openssl-dev libzip-dev libdeflate-dev nettle-dev
  nlohmann-json3-dev libfribidi-dev libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  xvfb xauth nginx-light curl
  clang ccache
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
