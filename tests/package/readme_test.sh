#!/usr/bin/env bash
# The README's examples work as written: the language example compiles (also with -dDEMO),
# the end-of-line note it warns about is refused, and its make and Ninja recipes, run in a copy
# of examples/, build the data file, then do nothing, and rebuild when an included file or
# the flags change.
#   readme_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH=$build/src/driver:$build/src/tool:$PATH

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The fenced block that follows the first line starting with $1 in the README.
block() {
  awk -v start="$1" 'index($0, start) == 1 { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$source/README.md"
}

mkdir -p "$work/lang/text"
echo "A line of text." >"$work/lang/text/intro.txt"
block "## The definition language in brief" >"$work/lang/mrnxdata.def"
[ -s "$work/lang/mrnxdata.def" ] || fail "no language example found"
for flags in "" "-dDEMO"; do
  (cd "$work/lang" && mrnxc $flags >"$work/lang.log") || { cat "$work/lang.log"; fail "mrnxc $flags"; }
  grep -q "done\." "$work/lang.log" || { cat "$work/lang.log"; fail "the example does not compile"; }
done
trap_line=$(block "Comments are whole lines only." | head -1)
printf 'ENTRY\nSUBENTRY STRING\n%s\nENDSUB\nENDENT\n' "$trap_line" >"$work/lang/trap.def"
status=0
(cd "$work/lang" && mrnxc -itrap.def -otrap.dat >"$work/trap.log") || status=$?
[ "$status" = 4 ] && grep -q "^3:Invalid STRING" "$work/trap.log" ||
  { cat "$work/trap.log"; fail "the end-of-line note was not refused"; }

# Runs the recipe with tool $1 in a copy of examples/; $2 is how the flags are changed.
check_recipe() {
  local tool=$1 dir=$work/$1
  cp -r "$source/examples" "$dir"
  rm -f "$dir/mrnx.dat"
  if [ "$tool" = make ]; then
    awk '/^```make/ { inside = 1; next } inside && /^```/ { exit } inside { print }' \
      "$source/README.md" >"$dir/Makefile"
  else
    awk '/^```ninja/ { inside = 1; next } inside && /^```/ { exit } inside { print }' \
      "$source/README.md" >"$dir/build.ninja"
  fi
  run() { (cd "$dir" && if [ "$tool" = make ]; then make "$@"; else ninja "$@"; fi) >"$work/run.log" 2>&1; }
  built() { grep -q "mrnxc " "$work/run.log"; }
  run || { cat "$work/run.log"; fail "$tool: first build"; }
  built && [ -s "$dir/mrnx.dat" ] || fail "$tool: the first build made no data file"
  run && ! built || fail "$tool: a build with nothing changed rebuilt"
  sleep 1
  touch "$dir/text/intro.txt"
  run && built || fail "$tool: touching an included file did not rebuild"
  run && ! built || fail "$tool: the build after touching did not settle"
  if [ "$tool" = make ]; then
    run MRNXFLAGS="-imrnxdata.def -omrnx.dat" && built || fail "make: new flags did not rebuild"
  else
    sed -i 's/-dDEMO //' "$dir/build.ninja"
    run && built || fail "ninja: new flags did not rebuild"
  fi
}
check_recipe make
check_recipe ninja
echo "README examples: ok"
