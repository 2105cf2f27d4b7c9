#!/usr/bin/env bash
# Removes the browser libraries of other keys (older sources, compiler or build script) from the cache
# scripts/web_deps.sh keeps outside the clone, leaving the one build/web-deps points at. Only folders
# named as keys directly inside that cache go, and only those no build has linked or written for an
# hour (a clone on an older key may still be building it or against it; it links it each time).
#   scripts/web_deps_prune.sh      after scripts/web_deps.sh (make web runs both)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
current=$(readlink -f "$root/build/web-deps" 2>/dev/null || true)
if [[ -z $current || ! -f $current/.complete ]]; then
  echo "web_deps_prune: no complete prefix at build/web-deps; nothing removed" >&2
  exit 0
fi
cache=$(dirname "$current")
touch "$current/.linked"
for old in "$cache"/*; do
  [[ -d $old && ! -L $old && $old != "$current" ]] || continue
  [[ $(basename "$old") =~ ^[0-9a-f]{16}$ ]] || continue
  # Linked within the hour, or still being built (something in it written within the hour): kept.
  if [[ -n $(find "$old" -mmin -60 -print -quit) ]]; then continue; fi
  rm -rf -- "$old"
  echo "web_deps_prune: removed $old (an older key)" >&2
done
