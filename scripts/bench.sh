#!/usr/bin/env bash
# make bench: runs kavlora-bench, kavlora-bench-browser, kavlora-bench-list and
# kavlora-bench-backup from BUILD_DIR
# (further arguments go to kavlora-bench) and ends with their goal lines,
# "NAME: MEASURED (goal <= GOAL)". Fails when a benchmark program fails; a
# missed goal is reported but fails nothing.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [benchmark flags...]" >&2
  exit 2
fi
build="$1"
shift
for program in kavlora-bench kavlora-bench-browser kavlora-bench-list kavlora-bench-backup; do
  if [ ! -x "$build/bin/$program" ]; then
    echo "bench: $build/bin/$program is not built" >&2
    exit 1
  fi
done

goals=$(mktemp) || exit 1
# The benchmarks' databases go on the build folder's disk, as a pharmacy's
# database is on a disk: forced writes wait for it there. A temporary folder
# in memory (tmpfs, as in a container or the Debian 13 check's root) makes
# those waits free and leaves only the work around them to compare.
data="$(realpath "$build")/bench-data"
mkdir -p "$data" || exit 1
trap 'rm -f "$goals"; rm -rf "$data"' EXIT
export TMPDIR="$data"
goal_line='^[^ ]+: [0-9.]+ [(]goal <= [0-9.]+[)]$'

# Everything else (standard error included) passes at once; the goal lines are
# held back so that nothing can come after them.
run() {
  "$@" 2>&1 | awk -v goals="$goals" -v pattern="$goal_line" \
    '$0 ~ pattern { print >> goals; next } { print; fflush() }'
  return "${PIPESTATUS[0]}"
}
status=0
run "$build/bin/kavlora-bench" "$@" || status=$?
run env QTWEBENGINE_DISABLE_SANDBOX=1 "$build/bin/kavlora-bench-browser" || status=$?
run "$build/bin/kavlora-bench-list" || status=$?
run "$build/bin/kavlora-bench-backup" || status=$?

# "NAME: MEASURED (goal <= GOAL)": fields "NAME:", MEASURED and "GOAL)". awk
# reads numbers with the locale's decimal point: under the Turkish locale
# "1.54" would be 1 and no goal ever missed.
LC_ALL=C awk '{ name = $1; goal = $5; sub(/:$/, "", name); sub(/\)$/, "", goal)
       if ($2 + 0 > goal + 0) print "Goal missed: " name }' "$goals"
[ "$status" -ne 0 ] && echo "bench: a benchmark program failed with status $status" >&2
cat "$goals"
exit "$status"
