#!/usr/bin/env bash
# kavlora-demo as root refuses and makes nothing. Run by a user with port
# 8080 taken: the demo site takes a free port, the program is pointed at it
# and runs as the demo, on a database in the demo's own data folder, and
# ending the program stops the demo site; the real program's folders are
# never made. As root with KAVLORA_DEMO_HOME (make demo run by root) it runs,
# and everything it makes is in that folder.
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

# The launcher with the home and user folders of $1, without a display.
launch() {
  local home="$1"
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u KAVLORA_SSK_HOST HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" QT_QPA_PLATFORM=offscreen "$@" "$bin/kavlora-demo"
}

# As root (a user namespace's root when the test is not run by root).
mkdir "$work/root-home"
as_root=()
[ "$EUID" -eq 0 ] || as_root=(unshare --user --map-root-user)
launch "$work/root-home" "${as_root[@]}" >"$work/launcher.out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "as root the launcher ended with $status"
grep -q "root) olarak çalıştırılmaz" "$work/launcher.out" || fail "as root the launcher did not say why it refused"
made="$(find "$work/root-home" -mindepth 1)"
[ -z "$made" ] || fail "as root the launcher made: $made"
echo "ok: as root the launcher refuses and makes nothing"

# Another program on 8080 (a demo site of its own, unless something listens there already).
"$bin/kavlora-demo-site" --port 8080 >"$work/other.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null && break
  sleep 0.1
done
(exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null || fail "nothing listens on 8080"

# A user's run: root runs it as nobody, in a home nobody owns.
home="$work/home"
mkdir "$home"
as_user=()
if [ "$EUID" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod a+x "$work"
  chown nobody:nogroup "$home"
fi
launch "$home" "${as_user[@]}" >"$work/launcher.out" 2>&1 &
launcher=$!
pids+=("$launcher")

# wait_for_program DATABASE: sets program to the launched program's pid.
wait_for_program() {
  program=
  for _ in $(seq 600); do
    program="$(pgrep -f -x "$bin/kavlora $1" | head -n 1)"
    [ -n "$program" ] && break
    kill -0 "$launcher" 2>/dev/null || fail "the launcher ended before the program started"
    sleep 0.1
  done
  [ -n "$program" ] || fail "the program did not start"
  pids+=("$program")
}

# Ending the program ends the launcher (and with it the demo site), once the
# program has taken SIGTERM over (held back or handled, as it does from its start).
handles_term() {
  local masks
  masks="$(awk '/^Sig(Blk|Cgt):/ {print $2}' /proc/"$program"/status 2>/dev/null)" || return 1
  for mask in $masks; do (( 0x$mask & 0x4000 )) && return 0; done
  return 1
}
end_program() {
  for _ in $(seq 100); do handles_term && break; sleep 0.1; done
  handles_term || fail "the program does not take SIGTERM over"
  kill -TERM "$program"
  for _ in $(seq 300); do
    kill -0 "$launcher" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$launcher" 2>/dev/null && fail "the launcher still runs after the program ended"
  wait "$launcher"
  local status=$?
  [ "$status" -eq 0 ] || fail "the launcher ended with $status"
}

wait_for_program "$home/data/Kavlora Deneme/ECZANE_AKTARIM.FDB"

environment="$(tr '\0' '\n' </proc/"$program"/environ)"
host="$(sed -n 's/^KAVLORA_SSK_HOST=//p' <<<"$environment")"
echo "program pointed at $host"
[ -n "$host" ] && [ "$host" != "127.0.0.1:8080" ] || fail "the program was pointed at '$host'"
grep -q "^Kavlora deneme sitesi: http://$host/eczane\$" "$work/launcher.out" || fail "the demo site does not listen at $host"
(exec 3<>"/dev/tcp/${host%:*}/${host#*:}") 2>/dev/null || fail "nothing listens at $host"
grep -q "8080 kapısı dolu" "$work/launcher.out" || fail "the launcher did not say why it took another port"
grep -qx "KAVLORA_DEMO=1" <<<"$environment" || fail "the program does not run as the demo"

end_program
(exec 3<>"/dev/tcp/${host%:*}/${host#*:}") 2>/dev/null && fail "the demo site still listens at $host"
echo "ok: a free port when 8080 is taken, and the demo site stops with the program"

for folder in data/Kavlora config/Kavlora cache/Kavlora .local/share/Kavlora .config/Kavlora .cache/Kavlora; do
  [ ! -e "$home/$folder" ] || fail "the demo made the real program's folder $folder"
done
echo "ok: the demo keeps to its own folders"

# As root with a demo home of its own: everything the demo makes is there.
demo_home="$work/demo-home"
launch "$work/root-home" "${as_root[@]}" env KAVLORA_DEMO_HOME="$demo_home" >"$work/launcher.out" 2>&1 &
launcher=$!
pids+=("$launcher")
wait_for_program "$demo_home/.local/share/Kavlora Deneme/ECZANE_AKTARIM.FDB"
end_program
made="$(find "$work/root-home" -mindepth 1)"
[ -z "$made" ] || fail "as root with KAVLORA_DEMO_HOME the launcher made: $made"
[ -f "$demo_home/.local/share/Kavlora Deneme/ECZANE_AKTARIM.FDB" ] || fail "no demo database in KAVLORA_DEMO_HOME"
echo "ok: as root with KAVLORA_DEMO_HOME the demo runs and keeps to that folder"
