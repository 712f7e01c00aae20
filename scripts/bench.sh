#!/usr/bin/env bash
# make bench: runs kavlora-bench from BUILD_DIR (further arguments go to it) and
# ends with its goal lines, "NAME: MEASURED (goal <= GOAL)". Fails when the
# benchmark program fails; a missed goal is reported but fails nothing.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [benchmark flags...]" >&2
  exit 2
fi
program="$1/bin/kavlora-bench"
shift
if [ ! -x "$program" ]; then
  echo "bench: $program is not built" >&2
  exit 1
fi

goals=$(mktemp) || exit 1
trap 'rm -f "$goals"' EXIT
goal_line='^[^ ]+: [0-9.]+ [(]goal <= [0-9.]+[)]$'

# Everything else (standard error included) passes at once; the goal lines are
# held back so that nothing can come after them.
"$program" "$@" 2>&1 | awk -v goals="$goals" -v pattern="$goal_line" \
  '$0 ~ pattern { print > goals; next } { print; fflush() }'
status=${PIPESTATUS[0]}

# "NAME: MEASURED (goal <= GOAL)": fields "NAME:", MEASURED and "GOAL)".
awk '{ name = $1; goal = $5; sub(/:$/, "", name); sub(/\)$/, "", goal)
       if ($2 + 0 > goal + 0) print "Goal missed: " name }' "$goals"
[ "$status" -ne 0 ] && echo "bench: kavlora-bench failed with status $status" >&2
cat "$goals"
exit "$status"
