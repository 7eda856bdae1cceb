#!/usr/bin/env bash
# Guards the bytes of a batch's table of names (--format foundry, obsidian
# and html), which the tool writes a row at a time: runs seeded batches of
# races with and without signs to escape and with a fixed translation, to
# standard output (the table written as it fills) and, for foundry, with
# --output (kept whole for its file), plain and --unique, and compares a
# SHA-256 of each run's output with the one recorded; and the dice sheets
# of the race of signs.
#
#   name_table_bytes_test.sh TOOL SIGNS_RACE FILE            check
#   name_table_bytes_test.sh TOOL SIGNS_RACE FILE --record   write FILE anew
set -euo pipefail
tool=$1
signs=$2
file=$3
record=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

results=()
for race in dragon drow sundrak eshkvar name-signs; do
  for format in foundry obsidian html; do
    # 45 rows: more than a page holds whole, so the html class differs from
    # that of 40.
    for flags in "-n 45" "-n 45 --unique" "-n 3"; do
      # shellcheck disable=SC2086
      args=("$race" --races "$signs" --seed 7 $flags -f "$format")
      "$tool" "${args[@]}" >"$work/out"
      results+=("$(sha256sum <"$work/out" | cut -c1-64) $race $format $flags")
      if [ "$format" = foundry ]; then
        rm -rf "$work/dir"
        "$tool" "${args[@]}" --output "$work/dir" >/dev/null
        sum=$(cat "$work/dir"/* | sha256sum | cut -c1-64)
        results+=("$sum $race $format $flags --output")
      fi
    done
  done
done

# The dice sheets of the race of signs, whose cells the same escapes write.
for format in markdown csv html foundry obsidian; do
  sum=$("$tool" --tables name-signs --races "$signs" -f "$format" |
    sha256sum | cut -c1-64)
  results+=("$sum --tables name-signs -f $format")
done

if [ "$record" = --record ]; then
  printf '%s\n' "${results[@]}" >"$file"
  exit 0
fi
if ! diff <(printf '%s\n' "${results[@]}") "$file"; then
  echo "the tables' bytes differ from the recorded ones (< now, > recorded)" >&2
  exit 1
fi
