#!/usr/bin/env bash
# kavlora-demo with port 8080 taken: the demo site takes a free port, the
# program is pointed at it, and ending the program stops the demo site.
# Usage: demo-launcher.sh BIN_DIR
set -uo pipefail

bin="$(cd "${1:?usage: demo-launcher.sh BIN_DIR}" && pwd)"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; sed 's/^/  launcher: /' "$work/launcher.out" 2>/dev/null; exit 1; }

# Another program on 8080 (a demo site of its own, unless something listens there already).
"$bin/kavlora-demo-site" --port 8080 >"$work/other.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null && break
  sleep 0.1
done
(exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null || fail "nothing listens on 8080"

export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY KAVLORA_SSK_HOST
"$bin/kavlora-demo" >"$work/launcher.out" 2>&1 &
launcher=$!
pids+=("$launcher")

database="$work/data/Kavlora/ECZANE_AKTARIM.FDB"
program=
for _ in $(seq 600); do
  program="$(pgrep -f -x "$bin/kavlora $database" | head -n 1)"
  [ -n "$program" ] && break
  kill -0 "$launcher" 2>/dev/null || fail "the launcher ended before the program started"
  sleep 0.1
done
[ -n "$program" ] || fail "the program did not start"
pids+=("$program")

host="$(tr '\0' '\n' </proc/"$program"/environ | sed -n 's/^KAVLORA_SSK_HOST=//p')"
echo "program pointed at $host"
[ -n "$host" ] && [ "$host" != "127.0.0.1:8080" ] || fail "the program was pointed at '$host'"
grep -q "^Kavlora demo site: http://$host/eczane\$" "$work/launcher.out" || fail "the demo site does not listen at $host"
(exec 3<>"/dev/tcp/${host%:*}/${host#*:}") 2>/dev/null || fail "nothing listens at $host"
grep -q "8080 is taken" "$work/launcher.out" || fail "the launcher did not say why it took another port"

# Ending the program ends the launcher and the demo site with it, once the
# program has taken SIGTERM over (held back or handled, as it does from its start).
handles_term() {
  local masks
  masks="$(awk '/^Sig(Blk|Cgt):/ {print $2}' /proc/"$program"/status 2>/dev/null)" || return 1
  for mask in $masks; do (( 0x$mask & 0x4000 )) && return 0; done
  return 1
}
for _ in $(seq 100); do handles_term && break; sleep 0.1; done
handles_term || fail "the program does not take SIGTERM over"
kill -TERM "$program"
for _ in $(seq 300); do
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$launcher" 2>/dev/null && fail "the launcher still runs after the program ended"
wait "$launcher"
status=$?
[ "$status" -eq 0 ] || fail "the launcher ended with $status"
(exec 3<>"/dev/tcp/${host%:*}/${host#*:}") 2>/dev/null && fail "the demo site still listens at $host"
echo "ok: a free port when 8080 is taken, and the demo site stops with the program"
