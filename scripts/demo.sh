#!/usr/bin/env bash
# Runs the demo as the kavlora-demo package's menu entry does, with the
# programs of the build folder.
# Usage: scripts/demo.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: scripts/demo.sh BUILD_DIR}"
# Run by root (a container's shell, say), the demo keeps its database,
# browser profile, settings and home inside the build folder, never in root's.
if [ "$EUID" -eq 0 ] && [ -z "${KAVLORA_DEMO_HOME:-}" ]; then
  export KAVLORA_DEMO_HOME="$build/demo-home"
  echo "Run as root: the demo keeps its database and folders in $KAVLORA_DEMO_HOME."
fi
exec "$build/bin/kavlora-demo"
