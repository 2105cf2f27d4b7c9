#!/usr/bin/env bash
# Checks that the Debian packages the build needs are installed; installs the missing ones when run as root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-material-design-icons-iconfont
  nlohmann-json3-dev libpng-dev libtinygltf-dev
  libgl-dev libgl1-mesa-dri xvfb xauth
  python3-numpy python3-pil
)

if ! command -v dpkg >/dev/null; then
  echo "deps: this build expects a Debian-based system (dpkg not found)" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  # A removed package can leave its record behind, so the status line is what counts.
  dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed$' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
else
  echo "deps: missing packages: ${missing[*]}" >&2
  echo "deps: install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
