#!/usr/bin/env bash
# Starts the game in a window when there is a display, else runs a short demonstration without one.
set -euo pipefail
game=${1:?usage: play.sh PATH_TO_GAME}

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game"
fi
echo "play: no display found; running a short demonstration without a window"
exec "$game" --headless --frames 300
