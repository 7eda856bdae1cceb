#!/usr/bin/env bash
# Guards the promise that a seed gives the same names, translations and rolls
# in every 1.x version: runs the names tool over many seeded batches, in every
# format, with --show-rolls and --unique, replays their rolls and a set of
# broken roll lists, and compares a SHA-256 of each run's output, error text
# and exit status with the one recorded in the fingerprint file.
#
#   fingerprint_test.sh TOOL FILE            check
#   fingerprint_test.sh TOOL FILE --record   write FILE anew (only when a
#                                            change of names is intended)
set -euo pipefail
tool=$1
file=$2
record=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No user's race files: the built-in races alone.
export XDG_CONFIG_HOME=$work/config

# One case: its name, then the tool's arguments; standard input from $input.
input=/dev/null
results=()
run_case() {
  local name=$1
  shift
  local status=0
  "$tool" "$@" <"$input" >"$work/out" 2>"$work/err" || status=$?
  local sum
  sum=$({ cat "$work/out"; printf '\n--stderr--\n'; cat "$work/err";
          printf '\n--status %s--\n' "$status"; } | sha256sum | cut -d' ' -f1)
  results+=("$sum $name")
}

# The race ids and their numbers of names, whatever else --list shows.
"$tool" --list | cut -f1,2 >"$work/list"
results+=("$(sha256sum <"$work/list" | cut -d' ' -f1) list")
races=$(cut -f1 "$work/list")
for race in $races; do
  run_case "$race.rolls" "$race" --seed 1 --count 300000 --show-rolls \
    --format tsv
  for format in text name tsv json; do
    run_case "$race.$format" "$race" --seed 2 --count 20000 --format "$format"
    run_case "$race.$format.rolls" "$race" --seed 3 --count 2000 \
      --show-rolls --format "$format"
  done
  run_case "$race.unique" "$race" --seed 4 --count 9000 --unique --format tsv
  run_case "$race.unique.rolls" "$race" --seed 5 --count 500 --unique \
    --show-rolls --format json

  # The rolls of a seeded batch give its names back.
  "$tool" "$race" --seed 6 --count 5000 --show-rolls --format tsv |
    cut -f3 >"$work/rolls"
  input=$work/rolls
  run_case "$race.replay" "$race" --rolls - --show-rolls --format tsv
  input=/dev/null

  # Broken lists: each error, with its position and die, stays the same.
  n=0
  while IFS= read -r rolls && [ $n -lt 40 ]; do
    n=$((n + 1))
    last=${rolls##*,}
    run_case "$race.short.$n" "$race" --rolls "${rolls%,*}"
    run_case "$race.long.$n" "$race" --rolls "$rolls,1"
    run_case "$race.big.$n" "$race" --rolls "${rolls%,*},$((last + 100))"
    run_case "$race.zero.$n" "$race" --rolls "0,${rolls#*,}"
    run_case "$race.die.$n" "$race" --rolls "d7 ${rolls}"
  done <"$work/rolls"
done

if [ "$record" = --record ]; then
  printf '%s\n' "${results[@]}" >"$file"
  echo "recorded ${#results[@]} fingerprints in $file"
  exit 0
fi

declare -A recorded_sums
while read -r sum name; do recorded_sums[$name]=$sum; done <"$file"
failed=0
for line in "${results[@]}"; do
  name=${line#* }
  if [ "${line%% *}" != "${recorded_sums[$name]:-}" ]; then
    echo "fingerprint changed: $name" >&2
    failed=$((failed + 1))
  fi
done
recorded=$(wc -l <"$file")
if [ "$recorded" -ne ${#results[@]} ]; then
  echo "the file holds $recorded fingerprints, the run made ${#results[@]}" >&2
  failed=$((failed + 1))
fi
echo "$((${#results[@]} - failed)) passed, $failed failed"
[ $failed -eq 0 ]
