#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf with FreeType, Bullet, Recast/Detour,
# libpng, zlib) from Debian's source packages with emscripten, into a prefix keyed by the source
# versions, the compiler and this script. The prefix lives outside the clone, so a fresh clone (CI)
# reuses it: ${GAME_WEB_DEPS_CACHE:-~/.cache/commando-sniper/web-deps}/<key>/, linked as
# build/web-deps. Emscripten's own library ports are never used: they download.
#   scripts/web_deps.sh            builds what is missing and prints the prefix
#   JOBS=2 scripts/web_deps.sh     at most two compile jobs
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GAME_WEB_DEPS_CACHE:-$HOME/.cache/commando-sniper/web-deps}
jobs=${JOBS:-$(nproc)}
# Debian's emscripten finds its optimizer's parser only on Debian's node path.
export NODE_PATH=/usr/share/nodejs

# Source package, in build order (each may use the ones before it).
sources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf bullet recastnavigation)

for tool in emcc emcmake apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "web_deps: $tool not found; run make deps" >&2; exit 1; }
done

# The .dsc file apt would fetch names the exact version; together with the compiler and this script
# they decide whether a cached prefix still fits.
dscs=()
for pkg in "${sources[@]}"; do
  dsc=$(apt-get source --print-uris -qq "$pkg" 2>/dev/null | grep -o "[^ ']*\.dsc'" | tr -d "'" | head -1 || true)
  if [[ -z $dsc ]]; then
    echo "web_deps: apt knows no source package $pkg (is there a deb-src entry? run make deps)" >&2
    exit 1
  fi
  dscs+=("$dsc")
done
key=$( (printf '%s\n' "${dscs[@]}"; emcc --version | head -1; cat "$0") | sha256sum | cut -c1-16)
prefix=$cache/$key

link_prefix() {
  mkdir -p "$root/build"
  ln -sfn "$prefix" "$root/build/web-deps"
  echo "$prefix"
}
if [[ -f $prefix/.complete ]]; then
  link_prefix
  exit 0
fi

echo "web_deps: building ${sources[*]} into $prefix" >&2
rm -rf "$prefix"
mkdir -p "$prefix"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s\n' "${dscs[@]}" >"$prefix/versions.txt"

# Unpacks a source package (Debian's patches applied) and prints its folder.
unpack() {
  mkdir "$work/$1"
  (cd "$work/$1" && apt-get source -qq "$1" >/dev/null 2>&1) || { echo "web_deps: apt-get source $1 failed" >&2; exit 1; }
  find "$work/$1" -maxdepth 1 -mindepth 1 -type d | head -1
}

# Configures, builds and installs one CMake project for the browser.
cmake_build() {
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@" >"$src/web-build.log" 2>&1 &&
    cmake --build "$src/web-build" -j"$jobs" >>"$src/web-build.log" 2>&1 &&
    cmake --install "$src/web-build" >>"$src/web-build.log" 2>&1 ||
    { tail -30 "$src/web-build.log" >&2; echo "web_deps: building $src failed" >&2; exit 1; }
}

build_one() {
  local pkg=$1 src start=$SECONDS
  src=$(unpack "$pkg")
  case $pkg in
    zlib)
      # Its CMake file wants the Windows resources Debian's source leaves out; its own configure does not.
      (cd "$src" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" install) \
        >"$src/web-build.log" 2>&1 || { tail -30 "$src/web-build.log" >&2; echo "web_deps: building zlib failed" >&2; exit 1; } ;;
    libpng1.6)
      cmake_build "$src" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" ;;
    freetype)
      # Only TrueType outlines are read: no shaping, no colour bitmaps. Its gzip reader uses the zlib
      # built above (its own copy would clash with it at link time).
      cmake_build "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" ;;
    libsdl2)
      cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF ;;
    libsdl2-ttf)
      cmake_build "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    bullet)
      cmake_build "$src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
        -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF ;;
    recastnavigation)
      cmake_build "$src" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
        -DRECASTNAVIGATION_EXAMPLES=OFF ;;
  esac
  echo "web_deps: $pkg built in $((SECONDS - start)) s" >&2
}

total=$SECONDS
for pkg in "${sources[@]}"; do build_one "$pkg"; done
touch "$prefix/.complete"
echo "web_deps: all built in $((SECONDS - total)) s" >&2
link_prefix
