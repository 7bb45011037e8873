#!/usr/bin/env bash
# The bash completion of both programs, called as bash calls it: commands and each command's
# options as the program's --help gives them, data files, values after '=', and the
# compiler's letters with their values attached.
#   completion_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
export PATH=$build/src/tool:$PATH LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch game.dat game.def notes.txt
mkdir out
# shellcheck source=/dev/null
source "$source/completion/mrnxtool"
# shellcheck source=/dev/null
source "$source/completion/mrnxc"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# complete FUNCTION WORD... : the sorted candidates for the last word.
complete_words() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]-}" \
    2>/dev/null || true
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$want" ] || fail "$* gave '$got', want '$want'"
}

expect "decompile deps " _mrnxtool mrnxtool de
expect "list " _mrnxtool mrnxtool help li
expect "--json " _mrnxtool mrnxtool list --j
expect "--help --output= --stored " _mrnxtool mrnxtool extract game.dat 1:1 --
expect "-MF -MP -MT " _mrnxtool mrnxtool deps -M
expect "--base= --help -MF -MP -MT -d -h -i -n -o " _mrnxtool mrnxtool deps -
expect "--base= " _mrnxtool mrnxtool deps --b
expect "game.dat out " _mrnxtool mrnxtool verify ""
expect "" _mrnxtool mrnxtool deps ""
expect "out " _mrnxtool mrnxtool decompile game.dat -o ""
expect "out " _mrnxtool mrnxtool decompile game.dat --output = ""
expect "notes.txt " _mrnxtool mrnxtool extract game.dat 1:1 --output = no
expect "-igame.def " _mrnxtool mrnxtool deps -ig
expect "-d " _mrnxc mrnxc -d
expect "-? -d -i -n -o " _mrnxc mrnxc -
expect "-igame.dat -igame.def " _mrnxc mrnxc -igame
expect "/Ogame.dat /Ogame.def " _mrnxc mrnxc /Ogame
echo "completion: ok"
