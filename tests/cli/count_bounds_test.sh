#!/usr/bin/env bash
# The names tool counts the race files that are hardest to count
# (bench/fixtures/counting_races.py) within bounded memory: each --list
# runs under a limit of address space that the counter's own budget keeps
# far below, and ends with a number or "unknown", never a failure. The
# counts that are known exactly must come out exactly.
#
#   count_bounds_test.sh TOOL GENERATOR [--no-memory-limit]
#
# --no-memory-limit is for sanitizer builds, whose shadow memory no limit
# of address space allows.
set -euo pipefail
tool=$1
generator=$2
limit=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
python3 "$generator" "$work/races"

failed=0
for file in "$work"/races/*.toml; do
  id=$(basename "$file" .toml)
  status=0
  line=$(
    [ "$limit" = --no-memory-limit ] || ulimit -v 1048576  # 1 GiB
    "$tool" --races "$file" --list 2>"$work/err" | grep "^$id	"
  ) || status=$?
  count=$(printf '%s\n' "$line" | cut -f2)
  case "$id" in
    same-shapes) want=1000000 ;;  # one shape a hundred times
    word-per-roll) want=unknown ;;  # past 2^64
    *) want='' ;;
  esac
  if [ "$status" -ne 0 ] || ! [[ "$count" =~ ^([0-9]+|unknown)$ ]] ||
    { [ -n "$want" ] && [ "$count" != "$want" ]; }; then
    echo "FAIL $id: status $status, count '${count}', want '${want:-a count}'"
    cat "$work/err"
    failed=1
  else
    echo "ok $id: $count"
  fi
done
exit "$failed"
