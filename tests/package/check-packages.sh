#!/usr/bin/env bash
# Builds the Debian packages of BUILD_DIR into a temporary folder and checks
# them without installing anything into the machine: their dependencies and
# contents, the menu entries and AppStream data, every program's libraries and
# command line from the unpacked packages, and lintian's report.
# Usage: check-packages.sh BUILD_DIR SOURCE_DIR VERSION FIREBIRD_ROOT PACKAGE_VERSION
set -uo pipefail

build="${1:?usage: check-packages.sh BUILD_DIR SOURCE_DIR VERSION FIREBIRD_ROOT PACKAGE_VERSION}"
source_dir="${2:?}"
version="${3:?}"
firebird_root="${4:?}"
package_version="${5:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { failures=$((failures + 1)); echo "FAILED: $*"; }
ok() { echo "ok: $*"; }

(cd "$build" && cpack -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; exit 1; }
arch="$(dpkg --print-architecture)"
main_deb="$work/out/kavlora_${package_version}_${arch}.deb"
demo_deb="$work/out/kavlora-demo_${package_version}_${arch}.deb"
for deb in "$main_deb" "$demo_deb"; do
  [ -f "$deb" ] || { ls "$work/out"; fail "no $(basename "$deb")"; exit 1; }
done
ok "both packages built"

# The version names the Debian release the packages are for: this machine's.
release="$(. /etc/os-release && echo "$VERSION_ID")"
for deb in "$main_deb" "$demo_deb"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "${version}-1~deb${release}" ] \
    && ok "$(basename "$deb") is for Debian $release" || fail "$(basename "$deb") has version $(dpkg-deb -f "$deb" Version)"
done

# Dependencies: from the binaries, and what is loaded at run time.
depends="$(dpkg-deb -f "$main_deb" Depends)"
for needed in libqt6webenginecore6 libqt6widgets6 libfbclient2 libgumbo firebird3.0-server-core \
              qt6-translations-l10n fonts-liberation2 libqt6webengine6-data adduser; do
  grep -q "$needed" <<<"$depends" && ok "kavlora depends on $needed" || fail "kavlora lacks $needed in: $depends"
done
demo_depends="$(dpkg-deb -f "$demo_deb" Depends)"
grep -q "kavlora (= $package_version)" <<<"$demo_depends" && ok "kavlora-demo depends on kavlora" \
  || fail "kavlora-demo depends on: $demo_depends"

# Contents.
dpkg-deb -c "$main_deb" | awk '{print $6}' >"$work/main.list"
dpkg-deb -c "$demo_deb" | awk '{print $6}' >"$work/demo.list"
for path in ./usr/bin/kavlora ./usr/bin/kavlora-createdb ./usr/bin/kavlora-replay \
            ./usr/lib/kavlora/firebird/firebird.conf ./usr/lib/kavlora/firebird/plugins.conf \
            ./usr/share/applications/kavlora.desktop ./usr/share/icons/hicolor/scalable/apps/kavlora.svg \
            ./usr/share/metainfo/tr.kavlora.Kavlora.metainfo.xml ./usr/share/man/man1/kavlora.1.gz \
            ./usr/share/man/man1/kavlora-createdb.1.gz ./usr/share/man/man1/kavlora-replay.1.gz \
            ./usr/share/doc/kavlora/copyright ./usr/share/doc/kavlora/changelog.Debian.gz; do
  grep -qx -- "$path" "$work/main.list" && ok "kavlora has $path" || fail "kavlora lacks $path"
done
for path in ./usr/bin/kavlora-demo ./usr/bin/kavlora-demo-site ./usr/share/applications/kavlora-demo.desktop \
            ./usr/share/man/man1/kavlora-demo.1.gz ./usr/share/doc/kavlora-demo/copyright; do
  grep -qx -- "$path" "$work/demo.list" && ok "kavlora-demo has $path" || fail "kavlora-demo lacks $path"
done
if grep -q -- '^\./var/' "$work/main.list" "$work/demo.list"; then fail "a package ships files under /var"; fi
# Lists go to files before grep reads them: under pipefail, grep -q ending a
# pipe early kills the writer with SIGPIPE and fails a check that matched.
dpkg-deb --ctrl-tarfile "$main_deb" | tar -t >"$work/control.list"
for script in postinst postrm triggers; do
  grep -qx "./$script" "$work/control.list" && ok "kavlora has $script" || fail "kavlora lacks $script"
done

# Unpacked into a root of its own.
root="$work/root"
dpkg-deb -x "$main_deb" "$root" && dpkg-deb -x "$demo_deb" "$root" || fail "unpacking"
dpkg-deb -e "$main_deb" "$work/control"
for desktop in kavlora kavlora-demo; do
  desktop-file-validate "$root/usr/share/applications/$desktop.desktop" && ok "$desktop.desktop is valid" \
    || fail "$desktop.desktop"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/tr.kavlora.Kavlora.metainfo.xml" >"$work/appstream.log" 2>&1 \
  && ok "AppStream data is valid" || { cat "$work/appstream.log"; fail "AppStream data"; }
for program in "$root"/usr/bin/*; do
  [[ "$(file -b "$program")" == *ELF* ]] || continue
  libraries="$(ldd "$program")"
  if [[ "$libraries" == *"not found"* ]]; then
    grep "not found" <<<"$libraries"
    fail "libraries of $(basename "$program")"
  else
    ok "libraries of $(basename "$program") resolve"
  fi
done
for page in "$root"/usr/share/man/man1/*.gz; do
  out="$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$out" ] && ok "manual page $(basename "$page")" || { echo "$out"; fail "manual page $(basename "$page")"; }
done

# postinst's copy of the character-set module, as after an update of the
# engine (its trigger), into the unpacked root.
mkdir -p "$root$firebird_root/intl" && cp "$firebird_root/intl/libfbintl.so" "$root$firebird_root/intl/"
DPKG_ROOT="$root" sh "$work/control/postinst" triggered "$firebird_root/intl" \
  && cmp -s "$firebird_root/intl/libfbintl.so" "$root/usr/lib/kavlora/firebird/intl/libfbintl.so" \
  && ok "postinst copies the character-set module" || fail "postinst's copy of the character-set module"

# The installed programs' command line, and a database made with them.
"$source_dir/tests/tools/command-line.sh" "$root/usr/bin" "$version" || fail "command line of the installed programs"

# lintian: no errors; warnings are listed.
lintian --tag-display-limit 0 "$main_deb" "$demo_deb" >"$work/lintian.log" 2>&1
sed 's/^/lintian: /' "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; else ok "lintian reports no error"; fi

[ "$failures" -eq 0 ]
