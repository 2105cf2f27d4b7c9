#!/usr/bin/env bash
# The browser build's tests, after the native ones: builds build/web and plays it in Debian's
# chromium (tests/web/run.py). Without emscripten, chromium or Python's websockets they are skipped
# with a line saying so, except under CI=true, where a missing one fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v "${CHROMIUM:-chromium}" >/dev/null || missing+=(chromium)
/usr/bin/python3 -c 'import websockets' 2>/dev/null || missing+=(python3-websockets)
if ((${#missing[@]})); then
  if [[ ${CI:-} == true ]]; then
    echo "web tests: missing ${missing[*]} (make deps installs them)" >&2
    exit 1
  fi
  echo "web tests: skipped, missing ${missing[*]} (make deps installs them)"
  exit 0
fi
make --no-print-directory web
exec /usr/bin/python3 tests/web/run.py build/web
