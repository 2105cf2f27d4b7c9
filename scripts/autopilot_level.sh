#!/usr/bin/env bash
# Proves one level winnable: the autopilot plays it from a fresh data folder holding only its unlock
# count, recording the run; with --replay the recording is then played again and must end on the same
# state. The table line goes to stdout and into TABLE_DIR/LEVEL.txt. The expert plays unless a skill
# is given.
#   autopilot_level.sh GAME LEVEL TABLE_DIR [--replay] [--skill novice|expert]
set -uo pipefail
game=$1 level=$2 tables=$3
shift 3
replay="" skill=expert
while [[ $# -gt 0 ]]; do
  case $1 in
    --replay) replay=--replay ;;
    --skill) skill=$2; shift ;;
  esac
  shift
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$tables"

out=$("$game" --headless --autopilot "$level" --skill "$skill" --data-dir "$dir" --record "$dir/run.rec")
code=$?
line=$(grep -A1 '^level ' <<<"$out")
echo "$line"
tail -n1 <<<"$line" >"$tables/${level/:/-}.txt"
if [[ $code -ne 0 ]]; then
  echo "autopilot: $level was not won (exit code $code)" >&2
  exit 1
fi
if [[ $replay == --replay ]]; then
  played=$(grep '^state hash' <<<"$out" | tail -n1)
  replayed=$("$game" --headless --replay "$dir/run.rec" | grep '^state hash' | tail -n1)
  if [[ "$played" != "$replayed" || -z "$played" ]]; then
    echo "autopilot: the replay of $level ended on \"$replayed\", the run on \"$played\"" >&2
    exit 1
  fi
  echo "replayed to the same $played"
fi
