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
  # The browser build: the compiler, its optimizer's parser, the browser the tests drive and the
  # DevTools client they drive it with, and the tools that unpack Debian's source packages of the
  # libraries it builds for the browser.
  emscripten node-acorn chromium python3-websockets dpkg-dev ccache
)

if ! command -v dpkg >/dev/null; then
  echo "deps: this build expects a Debian-based system (dpkg not found)" >&2
  exit 1
fi

# The browser build compiles its libraries from Debian's source packages, so apt needs a deb-src entry
# for the archive the binary packages come from: the deb822 entries of the Debian archive, as deb-src.
src_list=/etc/apt/sources.list.d/game-deb-src.sources
has_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}
deb_src_entries() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ $f == "$src_list" ]] && continue
    grep -qE '^URIs:.*debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f"
    echo
  done
}

missing=()
for p in "${packages[@]}"; do
  # A removed package can leave its record behind, so the status line is what counts.
  dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed$' || missing+=("$p")
done
need_src=false
has_deb_src || need_src=true
[[ ${#missing[@]} -eq 0 && $need_src == false ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  if $need_src; then
    echo "deps: adding the Debian archive's source packages to apt ($src_list)"
    deb_src_entries >"$src_list.new"
    mv "$src_list.new" "$src_list"
  fi
  apt-get update
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "deps: installing ${missing[*]}"
    apt-get install -y "${missing[@]}"
  fi
else
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "deps: missing packages: ${missing[*]}" >&2
    echo "deps: install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
  fi
  if $need_src; then
    echo "deps: apt has no deb-src entry (the browser build needs Debian's source packages); add one with:" >&2
    echo "  sudo $0   # writes $src_list from the Debian entries of /etc/apt/sources.list.d" >&2
  fi
  exit 1
fi
