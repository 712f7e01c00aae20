#!/usr/bin/env bash
# Runs the demo SSK web application on 127.0.0.1:8080 and Kavlora on a
# database of the user's own, made on the first run.
# Usage: scripts/demo.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: scripts/demo.sh BUILD_DIR}"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Kavlora"
database="$data_dir/ECZANE_AKTARIM.FDB"
site_port=8080

if [ ! -e "$database" ]; then
  mkdir -p "$data_dir"
  "$build/bin/kavlora-createdb" "$database"
fi

# The browser window opens the web application at KAVLORA_SSK_HOST; the demo
# site stands in for it and stops when the program ends.
"$build/bin/kavlora-demo-site" --port "$site_port" &
site_pid=$!
trap 'kill "$site_pid" 2>/dev/null || true' EXIT
export KAVLORA_SSK_HOST="127.0.0.1:$site_port"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running Kavlora under xvfb-run," \
       "on a virtual screen nobody sees. End it with Ctrl+C."
  xvfb-run --auto-servernum "$build/bin/kavlora" "$database"
else
  "$build/bin/kavlora" "$database"
fi
