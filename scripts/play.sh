#!/usr/bin/env bash
# Starts the game in a window when there is a display, else plays a short demonstration without one
# (scripts/demo.script: the splash, the menus, a level entered), printing what happens.
set -euo pipefail
game=${1:?usage: play.sh PATH_TO_GAME}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game"
fi
echo "play: no display found; a short demonstration without a window follows"
# A fresh data folder: the demonstration starts as a first run and leaves the player's progress alone.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if "$game" --headless --data-dir "$data" --script "$here/demo.script"; then
  echo "play: the demonstration reached the level"
else
  code=$?
  echo "play: the demonstration stopped early (exit code $code)" >&2
  exit "$code"
fi
