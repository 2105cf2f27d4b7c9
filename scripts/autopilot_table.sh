#!/usr/bin/env bash
# The commando levels' table for both skills: each level of both maps played by the expert and by the
# novice autopilot (scripts/autopilot_level.sh, from a fresh data folder each), one line each: won or
# lost, time, damage taken, kills by the player and by the companion.
#   autopilot_table.sh GAME [JOBS]
set -uo pipefail
game=$1 jobs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for skill in expert novice; do
  for map in Smokefactory DustIndia; do
    for level in $(seq 0 14); do echo "$skill $map:$level"; done
  done
done | xargs -P "$jobs" -L 1 sh -c '"$0" "$1" "$4" "$2/$3" --skill "$3" >/dev/null 2>&1; true' \
  "$here/autopilot_level.sh" "$game" "$out" 2>/dev/null
printf '%-7s %-16s %-7s %8s %7s %6s %8s\n' skill level outcome "time(s)" damage kills partner
for skill in expert novice; do
  for map in Smokefactory DustIndia; do
    for level in $(seq 0 14); do
      read -r name outcome time _shots _hits _head damage kills partner _ <"$out/$skill/$map-$level.txt"
      printf '%-7s %-16s %-7s %8s %7s %6s %8s\n' "$skill" "$name" "$outcome" "$time" "$damage" "$kills" "$partner"
    done
  done
done
