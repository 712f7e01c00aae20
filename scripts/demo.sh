#!/usr/bin/env bash
# Runs the demo as the kavlora-demo package's menu entry does, with the
# programs of the build folder.
# Usage: scripts/demo.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: scripts/demo.sh BUILD_DIR}"
exec "$build/bin/kavlora-demo"
