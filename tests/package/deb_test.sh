#!/usr/bin/env bash
# Makes the packages with cpack from a finished build, then checks the .deb as a user meets it:
# sane metadata and dependencies, and, unpacked with dpkg-deb -x, an mrnxc that compiles the
# bundled example to the same bytes as the build's own, man pages that man -l renders, the
# completion and the CMake package in place. The .tar.gz must hold the same programs.
#   deb_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G "DEB;TGZ" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb) || fail "no .deb made"
tgz=$(ls "$work"/out/*.tar.gz) || fail "no .tar.gz made"

info=$(dpkg-deb --info "$deb")
for field in "Package: mrnx" "Version: " "Architecture: " "Maintainer: " "Section: devel" \
  "Depends: .*libc6" "Depends: .*libstdc++6" "Description: "; do
  grep -q "^ $field" <<<"$info" || { echo "$info"; fail "dpkg-deb --info lacks '$field'"; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in bin/mrnxc bin/mrnxtool share/man/man1/mrnxc.1.gz share/man/man1/mrnxtool.1.gz \
  share/man/man5/mrnx.5.gz share/bash-completion/completions/mrnxtool \
  share/bash-completion/completions/mrnxc share/doc/mrnx/README.md \
  share/doc/mrnx/examples/mrnxdata.def include/mrnx/reader/data_file.h; do
  [ -e "$root/usr/$file" ] || fail "the .deb lacks /usr/$file"
done
ls "$root"/usr/lib*/cmake/mrnx/mrnxConfig.cmake "$root"/usr/lib*/cmake/mrnx/mrnxConfigVersion.cmake \
  >/dev/null || fail "the .deb lacks the CMake package"

# The unpacked compiler on the unpacked example gives the build's own bytes.
cp -r "$root/usr/share/doc/mrnx/examples" "$work/unpacked"
cp -r "$source/examples" "$work/built"
(cd "$work/unpacked" && "$root/usr/bin/mrnxc" >"$work/unpacked.log") ||
  { cat "$work/unpacked.log"; fail "the unpacked mrnxc failed"; }
grep -q "done\." "$work/unpacked.log" || fail "the unpacked mrnxc did not finish"
(cd "$work/built" && "$build/src/driver/mrnxc" >/dev/null)
cmp "$work/unpacked/mrnx.dat" "$work/built/mrnx.dat" || fail "the unpacked mrnxc wrote other bytes"
"$root/usr/bin/mrnxtool" verify "$work/unpacked/mrnx.dat" >/dev/null || fail "verify"

for page in man1/mrnxc.1 man1/mrnxtool.1 man5/mrnx.5; do
  name=$(basename "$page")
  text=$(MANPAGER=cat MANWIDTH=80 man -l "$root/usr/share/man/$page.gz" 2>"$work/man.err") ||
    fail "man -l $page"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man -l $page warned"; }
  grep -q "^NAME" <<<"$text" || fail "man -l $page shows no NAME section"
  grep -q "${name%%.*}" <<<"$text" || fail "man -l $page does not name ${name%%.*}"
done

listing=$(tar -tzf "$tgz")
grep -q "/bin/mrnxc$" <<<"$listing" || fail "the .tar.gz lacks bin/mrnxc"
grep -q "/share/man/man1/mrnxtool.1" <<<"$listing" || fail "the .tar.gz lacks the man pages"
echo "packages: ok ($(basename "$deb"), $(basename "$tgz"))"
