#!/usr/bin/env bash
# Runs Kavlora on a database of the user's own, made on the first run.
# Usage: scripts/demo.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: scripts/demo.sh BUILD_DIR}"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Kavlora"
database="$data_dir/ECZANE_AKTARIM.FDB"

if [ ! -e "$database" ]; then
  mkdir -p "$data_dir"
  "$build/bin/kavlora-createdb" "$database"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running Kavlora under xvfb-run," \
       "on a virtual screen nobody sees. End it with Ctrl+C."
  exec xvfb-run --auto-servernum "$build/bin/kavlora" "$database"
fi
exec "$build/bin/kavlora" "$database"
