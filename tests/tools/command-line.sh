#!/usr/bin/env bash
# The command line of the programs in BIN_DIR: --help and --version
# anywhere answer at once, open no window and start or make nothing, an
# unknown option gives the usage on standard error with exit code 2, and "--"
# lets a name that looks like an option through; what they tell a user is
# Turkish.
# Usage: command-line.sh BIN_DIR VERSION
set -uo pipefail

bin="$(cd "${1:?usage: command-line.sh BIN_DIR VERSION}" && pwd)"
version="${2:?usage: command-line.sh BIN_DIR VERSION}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# No display of any kind: a program that tried to open a window would fail.
# A home of its own, where whatever a program makes stays to be seen; a
# program that starts something instead of answering is ended with all it
# started.
mkdir "$work/home"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    HOME="$work/home" timeout 30 "$@" >"$work/out" 2>"$work/err"
  status=$?
}

expect() {  # DESCRIPTION EXPECTED_STATUS STDOUT_PATTERN STDERR_PATTERN
  local ok=1
  [ "$status" -eq "$2" ] || ok=0
  if [ -n "$3" ]; then grep -q -- "$3" "$work/out" || ok=0; else [ ! -s "$work/out" ] || ok=0; fi
  if [ -n "$4" ]; then grep -q -- "$4" "$work/err" || ok=0; else [ ! -s "$work/err" ] || ok=0; fi
  if [ "$ok" -eq 1 ]; then
    echo "ok: $1"
  else
    failures=$((failures + 1))
    echo "FAILED: $1 (exit $status, expected $2)"
    sed 's/^/  out: /' "$work/out"
    sed 's/^/  err: /' "$work/err"
  fi
}

programs="kavlora kavlora-createdb kavlora-replay kavlora-demo kavlora-demo-site"
# The backup tools are built, but the package does not install them yet.
backup_tools=0
if [ -x "$bin/kavlora-backup" ] && [ -x "$bin/kavlora-restore" ]; then
  programs="$programs kavlora-backup kavlora-restore"
  backup_tools=1
fi
for program in $programs; do
  run "$bin/$program" --help
  expect "$program --help" 0 "^Kullanım: $program" ""
  run "$bin/$program" --version
  expect "$program --version" 0 "^$program $version\$" ""
  run "$bin/$program" --bogus --help
  expect "$program --help beside an unknown option" 0 "^Kullanım: $program" ""
  run "$bin/$program" --bogus
  expect "$program with an unknown option" 2 "" "Kullanım: $program"
done

run "$bin/kavlora" "$work/E.FDB" --version
expect "kavlora --version after a database" 0 "^kavlora $version\$" ""
run "$bin/kavlora-demo-site" --port 0 --help
expect "kavlora-demo-site --help after a port" 0 "^Kullanım: kavlora-demo-site" ""

# What the programs tell a user on the command line is Turkish.
run "$bin/kavlora" --set-password </dev/null
expect "kavlora --set-password without a password" 1 "" "parola verilmedi; hiçbir şey saklanmadı"
run "$bin/kavlora-replay" --page-text "$work/yok.html"
expect "kavlora-replay --page-text of a missing page" 2 "" "yok.html okunamadı"

made="$(find "$work/home" -mindepth 1)"
[ -z "$made" ] || { failures=$((failures + 1)); echo "FAILED: the programs made in the home:"; echo "$made"; }

cd "$work" || exit 1
run "$bin/kavlora-createdb" -- --E.FDB
expect "kavlora-createdb -- --E.FDB" 0 "Veritabanı oluşturuldu: --E.FDB" ""
[ -f "$work/--E.FDB" ] || { failures=$((failures + 1)); echo "FAILED: --E.FDB was not made"; }
run "$bin/kavlora-createdb" -- --E.FDB
expect "kavlora-createdb on an existing file" 1 "" "zaten var, ona dokunulmadı: --E.FDB"
run env ISC_PASSWORD= "$bin/kavlora-replay" -- --E.FDB yok.html
expect "kavlora-replay with a missing page" 0 "" "yok.html okunamadı; okunamayan bir sayfa olarak işlendi"
if [ "$backup_tools" -eq 1 ]; then
  run "$bin/kavlora-backup" "$work/E.FDB"
  expect "kavlora-backup without a folder" 2 "" "Kullanım: kavlora-backup"
  run "$bin/kavlora-backup" --time 20261318-000000 "$work/E.FDB" "$work"
  expect "kavlora-backup with a time that does not exist" 2 "" "Kullanım: kavlora-backup"
  run "$bin/kavlora-restore" "$work/yok.fbk"
  expect "kavlora-restore without a new database" 2 "" "Kullanım: kavlora-restore"
fi
run "$bin/kavlora-createdb" --E2.FDB
expect "kavlora-createdb --E2.FDB without --" 2 "" "Kullanım: kavlora-createdb"
[ ! -e "$work/--E2.FDB" ] || { failures=$((failures + 1)); echo "FAILED: --E2.FDB was made"; }

[ "$failures" -eq 0 ]
