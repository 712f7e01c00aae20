#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking, fuzzing and
# the demo need. Safe to run again: it asks apt for nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config
  qt6-base-dev qt6-webengine-dev qt6-multimedia-dev qtkeychain-qt6-dev qt6-translations-l10n
  firebird3.0-server firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  libgumbo-dev libcpp-httplib-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
  dpkg-dev lintian desktop-file-utils appstream file man-db
  # The desktop tests: a window manager, and xprop and xwininfo to read windows back.
  openbox x11-utils xdotool
  # The stand-in for the design font, and the web engine's Turkish pages.
  fonts-liberation2 libqt6webengine6-data
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
# The Firebird server package asks for an administrator password through debconf;
# a non-interactive install lets it make a random one, which we never use.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
