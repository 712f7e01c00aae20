#!/usr/bin/env bash
# make check-debian13: builds and tests this tree on Debian 13 in a clean root
# made with mmdebstrap from the Debian mirror this machine's apt uses (or
# KAVLORA_DEBIAN_MIRROR, e.g. a dealer's local mirror), makes the packages there,
# installs them and starts the installed program once. The root stays in
# BUILD/debian13 for a look around (sudo chroot BUILD/debian13) or for
# `make bench` inside; the next run makes it anew. The last line is CTest's
# summary from inside.
#
#   scripts/check-debian13.sh BUILD [inside]
#
# Needs root (mmdebstrap, chroot, mounts), and mmdebstrap, which it installs.
set -euo pipefail

build="${1:?usage: check-debian13.sh BUILD}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

# The mirror of this release's own suite in the machine's apt sources (one-line
# or deb822 form alike, as apt itself reads them).
apt_mirror() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null \
    | awk -v suite="$codename" '$2 == suite { print $1; exit }' || true
}
mirror="${KAVLORA_DEBIAN_MIRROR:-$(apt_mirror)}"

# capture DATABASE N: kavlora-replay stores the demo's prescription N into
# DATABASE from the pages beside it (REPLAY: which kavlora-replay).
capture() {
  (cd "$(dirname "$1")/pages" && "${REPLAY:-kavlora-replay}" "$1" "drug-info-$2.html" "saved-$2.html" >/dev/null)
}

# query DATABASE FIREBIRD_FOLDER SQL: the first value SQL selects, read
# through Kavlora's Firebird folder as the README tells other programs to
# (Debian 13's isql-fb is a wrapper that sets FIREBIRD itself).
query() {
  echo "SELECT 'VALUE=' || ($3) FROM RDB\$DATABASE;" \
    | PATH="/usr/lib/firebird/3.0/bin:$PATH" LC_CTYPE=C.UTF-8 FIREBIRD="$2" \
      FIREBIRD_LOCK="$(dirname "$1")/.firebird-lock" isql-fb -q -u SYSDBA "$1" \
    | sed -n 's/^VALUE=\([0-9]*\).*/\1/p'
}
# The on-disk format's major version, and how many prescriptions it holds.
ods_major() { query "$1" "$2" "SELECT MON\$ODS_MAJOR FROM MON\$DATABASE"; }
prescriptions() { query "$1" "$2" "SELECT COUNT(*) FROM RECETE"; }

if [ "${2:-}" = inside ]; then
  # Runs in the root, in /src/kavlora: as a fresh Debian 13 machine would.
  cd /src/kavlora
  export LANG=C.UTF-8
  ./scripts/install-deps.sh
  status=0
  make test BUILD=build || status=1
  make package BUILD=build
  apt-get install -y -qq ./build/packages/*.deb >/dev/null
  # The installed program once, as a pharmacist of the group the package
  # made, on the package's database folder: up to its main window, then ended.
  id eczaci >/dev/null 2>&1 || useradd --create-home --groups kavlora eczaci
  folder_mode="$(stat -c '%U:%G %a' /var/lib/zenvora/database)"
  [ "$folder_mode" = "root:kavlora 3770" ] \
    || { echo "The package's database folder is $folder_mode, not root:kavlora 3770." >&2; status=1; }
  database=/var/lib/zenvora/database/ECZANE_AKTARIM.FDB
  [ -e "$database" ] || runuser -u eczaci -- kavlora-createdb "$database"
  if runuser -u eczaci -- env -u QT_QPA_PLATFORM LANG=tr_TR.UTF-8 xvfb-run --auto-servernum sh -c '
       kavlora & pid=$!
       timeout 120 xdotool search --sync --onlyvisible --name "^Kavlora" >/dev/null
       found=$?
       kill -TERM "$pid"; wait "$pid" && [ "$found" -eq 0 ]'; then
    echo "The installed kavlora $(kavlora --version) started, showed its main window and ended."
  else
    echo "The installed kavlora did not start or end as it should." >&2
    status=1
  fi
  # One database format: Debian 12's database takes a capture here, and the
  # database made here is Firebird 3.0's (ODS 12) and takes the first one.
  exchange=/src/exchange
  kavlora-createdb "$exchange/deb13.FDB" >/dev/null
  capture "$exchange/deb12.FDB" 2 && capture "$exchange/deb13.FDB" 1 \
    && [ "$(ods_major "$exchange/deb13.FDB" /usr/lib/kavlora/firebird)" = 12 ] \
    && echo "Debian 13: captured into Debian 12's database; made one of Firebird 3.0's format (ODS 12)." \
    || { echo "Debian 13 could not share databases with Debian 12." >&2; status=1; }
  exit "$status"
fi

[ "$(id -u)" -eq 0 ] || { echo "check-debian13 needs root: sudo make check-debian13" >&2; exit 2; }
[ -n "$mirror" ] || {
  echo "No Debian mirror in this machine's apt sources; name one: KAVLORA_DEBIAN_MIRROR=URL make check-debian13" >&2
  exit 2
}
command -v mmdebstrap >/dev/null \
  || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap debian-archive-keyring >/dev/null

root="$(realpath -m "$build")/debian13"
rm -rf "$root"
echo "Making a Debian 13 root in $root from $mirror"
mmdebstrap --quiet --variant=apt --include=ca-certificates trixie "$root" "$mirror"

# The tree as it is, committed or not; what git ignores (build folders) stays out.
mkdir -p "$root/src/kavlora"
git -C "$source_dir" ls-files --cached --others --exclude-standard -z \
  | tar -C "$source_dir" --null -T - -cf - | tar -C "$root/src/kavlora" -xf -

# Debian 12's database, made and captured into here, for Debian 13 to open.
exchange="$root/src/exchange"
host_bin="$(realpath "$build")/bin"
host_firebird="$(realpath "$build")/lib/kavlora/firebird"
mkdir -p "$exchange/pages"
"$host_bin/kavlora-demo-site" --write-pages "$exchange/pages" >/dev/null
"$host_bin/kavlora-createdb" "$exchange/deb12.FDB" >/dev/null
REPLAY="$host_bin/kavlora-replay" capture "$exchange/deb12.FDB" 1

# The mounts live in a mount namespace of their own and go with it.
status=0
unshare --mount --propagation private bash -euo pipefail -c '
  root="$1"
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs tmpfs "$root/tmp"
  mount -t tmpfs tmpfs "$root/run"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" /src/kavlora/scripts/check-debian13.sh /src/kavlora/build inside
' check-debian13 "$root" | tee "$root/check-debian13.log" || status=1

# Back on this machine: Debian 13's database opens and takes a capture, and
# each database holds both prescriptions.
if REPLAY="$host_bin/kavlora-replay" capture "$exchange/deb13.FDB" 2 \
   && [ "$(ods_major "$exchange/deb13.FDB" "$host_firebird")" = 12 ] \
   && [ "$(prescriptions "$exchange/deb13.FDB" "$host_firebird")" = 2 ] \
   && [ "$(prescriptions "$exchange/deb12.FDB" "$host_firebird")" = 2 ]; then
  echo "Debian 12: Debian 13's database opened and took a capture; both databases hold both prescriptions."
else
  echo "Debian 12 could not open or capture into Debian 13's database." >&2
  status=1
fi
# CTest's summary from inside, last.
grep -E '^[0-9]+% tests passed' "$root/check-debian13.log" | tail -1
exit "$status"
