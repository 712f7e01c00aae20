#!/usr/bin/env bash
# Builds the Debian packages of BUILD_DIR into a temporary folder and checks
# them without installing anything into the machine: their dependencies and
# contents, the menu entries and AppStream data, links and hardening, every
# program's libraries and command line from the unpacked packages, what
# removing them leaves, and lintian's report.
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
demo_recommends="$(dpkg-deb -f "$demo_deb" Recommends)"
for needed in xvfb xauth; do
  grep -qw "$needed" <<<"$demo_recommends" && ok "kavlora-demo recommends $needed" \
    || fail "kavlora-demo recommends: $demo_recommends"
done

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

# Unpacked into a root of its own, beside the engine's folder as Firebird's
# package would put it there (links to this machine's, the character-set
# module a file of its own).
root="$work/root"
dpkg-deb -x "$main_deb" "$root" && dpkg-deb -x "$demo_deb" "$root" || fail "unpacking"
dpkg-deb -e "$main_deb" "$work/control"
# A stand-in for Firebird's folders (3.0's, and 4.0's on Debian 13), linked
# to this machine's, for the links and the unpacked programs.
firebird_folders="$(dirname "$firebird_root")"
for folder in "$firebird_folders"/*/; do
  mkdir -p "$root$folder"
  for entry in "$folder"*; do
    [ "$entry" = "$firebird_root/intl" ] || ln -s "$entry" "$root$entry"
  done
done
mkdir -p "$root$firebird_root/intl" && cp "$firebird_root/intl/libfbintl.so" "$root$firebird_root/intl/"

# Every link relative, and leading where it should once installed.
dpkg-deb -c "$main_deb" | awk '$1 ~ /^l/ {print $6, $8}' >"$work/links.list"
dpkg-deb -c "$demo_deb" | awk '$1 ~ /^l/ {print $6, $8}' >>"$work/links.list"
[ -s "$work/links.list" ] || fail "no links in the packages"
while read -r link target; do
  link="${link#.}"
  if [[ "$target" == /* ]]; then
    fail "$link links to the absolute $target"
  elif [ ! -e "$root$(dirname "$link")/$target" ]; then
    fail "$link leads nowhere: $target"
  else
    ok "$link links relatively to $target"
  fi
done <"$work/links.list"

# Each block of lintian overrides starts with the comment that explains it.
for overrides in "$root"/usr/share/lintian/overrides/*; do
  [ -f "$overrides" ] || continue
  if awk 'NF && !/^#/ && !commented {bad=1} /^#/ {commented=1} !NF {commented=0} END {exit bad}' "$overrides"; then
    ok "lintian overrides of $(basename "$overrides") are explained"
  else
    fail "a lintian override of $(basename "$overrides") without a comment"
  fi
done

# desktop-file-validate has nothing to say, not even a hint.
for desktop in kavlora kavlora-demo; do
  out="$(desktop-file-validate "$root/usr/share/applications/$desktop.desktop" 2>&1)"
  [ $? -eq 0 ] && [ -z "$out" ] && ok "$desktop.desktop is valid, without hints" || { echo "$out"; fail "$desktop.desktop"; }
done
# Kavlora has no web page of its own: AppStream 1.0 (Debian 13) warns of
# that, 0.16 (Debian 12) has no such check.
appstream_options=(--no-net)
[[ "$(LC_ALL=C appstreamcli --version)" =~ version:\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -ge 1 ] \
  && appstream_options+=(--override=url-homepage-missing=info)
appstreamcli validate "${appstream_options[@]}" "$root/usr/share/metainfo/tr.kavlora.Kavlora.metainfo.xml" >"$work/appstream.log" 2>&1 \
  && ok "AppStream data is valid" || { cat "$work/appstream.log"; fail "AppStream data"; }
# Built with Debian's hardening: PIE, stack protector, fortify, RELRO and
# BIND_NOW in every program, and control-flow protection (x86's IBT and
# SHSTK) in every object of ours. A program carries the control-flow note
# only when every object linked into it does, the C library's start files
# too: where they do not, hardening-check's line for it is left out, and this
# says so. Branch protection is AArch64's, never an x86 program's.
hardening_options=()
if [[ "$(hardening-check --help 2>&1)" == *--nobranchprotection* ]] && [ "$arch" != arm64 ]; then
  hardening_options+=(--nobranchprotection)
  echo "note: hardening-check's branch-protection line left out: AArch64's BTI and PAC, which $arch has not"
fi
case "$arch" in
  amd64 | i386)
    cf_note='x86 feature:.*IBT, SHSTK'
    unmarked=0
    objects=0
    while IFS= read -r -d '' object; do
      objects=$((objects + 1))
      [[ "$(readelf -n "$object")" =~ $cf_note ]] || { echo "no control-flow note: $object"; unmarked=$((unmarked + 1)); }
    done < <(find "$build/src" "$build/tools" -name '*.o' -print0)
    [ "$objects" -gt 0 ] && [ "$unmarked" -eq 0 ] \
      && ok "control-flow protection in each of our $objects objects" || fail "$unmarked of $objects objects without control-flow protection"
    unmarked_start=()
    for start in Scrt1.o crti.o crtn.o crtbeginS.o crtendS.o; do
      [[ "$(readelf -n "$(${CXX:-c++} -print-file-name="$start")")" =~ $cf_note ]] || unmarked_start+=("$start")
    done
    if [ ${#unmarked_start[@]} -gt 0 ]; then
      hardening_options+=(--nocfprotection)
      echo "note: hardening-check's control-flow line left out: this release's start files (${unmarked_start[*]}) carry no control-flow note, so no program linked here can"
    fi
    ;;
  *)
    hardening_options+=(--nocfprotection)
    echo "note: hardening-check's control-flow line left out: no x86 control-flow protection on $arch"
    ;;
esac
programs=0
for program in "$root"/usr/bin/*; do
  [[ "$(file -b "$program")" == *ELF* ]] || continue
  programs=$((programs + 1))
  libraries="$(ldd "$program")"
  if [[ "$libraries" == *"not found"* ]]; then
    grep "not found" <<<"$libraries"
    fail "libraries of $(basename "$program")"
  else
    ok "libraries of $(basename "$program") resolve"
  fi
  hardening-check "${hardening_options[@]}" "$program" >"$work/hardening.log" 2>&1 \
    && ok "$(basename "$program") is hardened" || { cat "$work/hardening.log"; fail "hardening of $(basename "$program")"; }
done
[ "$programs" -eq 4 ] || fail "$programs programs in the packages, not 4"
for page in "$root"/usr/share/man/man1/*.gz; do
  out="$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$out" ] && ok "manual page $(basename "$page")" || { echo "$out"; fail "manual page $(basename "$page")"; }
done

# postinst's copy of the character-set module, as after an update of the
# engine (its trigger), into the unpacked root.
DPKG_ROOT="$root" sh "$work/control/postinst" triggered "$firebird_root/intl" \
  && cmp -s "$firebird_root/intl/libfbintl.so" "$root/usr/lib/kavlora/firebird/intl/libfbintl.so" \
  && ok "postinst copies the character-set module" || fail "postinst's copy of the character-set module"

# The installed programs' command line, and a database made with them.
"$source_dir/tests/tools/command-line.sh" "$root/usr/bin" "$version" || fail "command line of the installed programs"

# Removal as dpkg does it: the packages' files, then each of their folders
# left empty, then postrm. Then the engine's folder goes, as with Firebird's
# package, and nothing may be left: no folder of ours, nothing postinst made.
remove_package() {  # DEB
  dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./||; s|/$||' | grep -v '^$' | LC_ALL=C sort -r >"$work/removed.list"
  while read -r path; do
    if [ -d "$root/$path" ] && [ ! -L "$root/$path" ]; then
      rmdir --ignore-fail-on-non-empty "$root/$path"
    else
      rm -f "$root/$path"
    fi
  done <"$work/removed.list"
}
remove_package "$demo_deb"
remove_package "$main_deb"
DPKG_ROOT="$root" sh "$work/control/postrm" remove || fail "postrm remove"
rm -r "${root:?}$firebird_folders"
(cd "$root" && rmdir -p "$(dirname "${firebird_folders#/}")" 2>/dev/null)
find "$root" -mindepth 1 >"$work/left.list"
[ ! -s "$work/left.list" ] && ok "removing the packages leaves nothing" \
  || { sed "s|^$root|left: |" "$work/left.list"; fail "removing the packages leaves files or folders"; }

# lintian at every level: no error or warning but those the packages' own
# overrides explain with a comment, and no hardening finding of any level.
lintian --display-info --tag-display-limit 0 "$main_deb" "$demo_deb" >"$work/lintian.log" 2>&1
sed 's/^/lintian: /' "$work/lintian.log"
if grep -Eq '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; else ok "lintian reports no error or warning"; fi
if grep -q ' hardening-' "$work/lintian.log"; then fail "lintian finds the programs not hardened"; else ok "lintian's hardening check"; fi

[ "$failures" -eq 0 ]
