#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking, fuzzing and
# the demo need, and makes the Turkish locales the tests run under. Safe to run
# again: it asks apt and locale-gen for nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config
  qt6-base-dev qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev qtkeychain-qt6-dev qt6-translations-l10n
  firebird3.0-server firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  libgumbo-dev libcpp-httplib-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth
  dpkg-dev lintian desktop-file-utils appstream file man-db
  # hardening-check, which the package test runs on the packaged programs.
  devscripts
  # The desktop tests: a window manager, and xprop and xwininfo to read windows back.
  openbox x11-utils xdotool
  # The Wayland desktop tests: a compositor with XWayland, and Qt's Wayland platform.
  weston xwayland qt6-wayland
  # The stand-in for the design font, and the web engine's Turkish pages.
  fonts-liberation2 libqt6webengine6-data
  # The Turkish locale every pharmacy desktop runs under, and the Azeri one
  # with the same case rule for "i": `make test` runs under them.
  locales
  # The full-disk tests mount a small ext4 image of their own.
  e2fsprogs mount
  # The certificate test makes a certificate for a site of its own.
  openssl
  # The print tests draw the printed PDF with pdftoppm.
  poppler-utils
)
locales=(tr_TR.UTF-8 az_AZ.UTF-8)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  # The Firebird server package asks for an administrator password through debconf;
  # a non-interactive install lets it make a random one, which we never use.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# `locale -a` writes "tr_TR.utf8" for tr_TR.UTF-8.
installed_locales="$(locale -a)"
missing_locales=()
for l in "${locales[@]}"; do
  short="${l%.UTF-8}.utf8"
  [[ $'\n'"$installed_locales"$'\n' == *$'\n'"$short"$'\n'* ]] || missing_locales+=("$l")
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "Making locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    if grep -Eq "^#? *$l UTF-8" /etc/locale.gen 2>/dev/null; then
      "${sudo_cmd[@]}" sed -i -E "s/^# *($l UTF-8)/\1/" /etc/locale.gen
    else
      echo "$l UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
