#!/usr/bin/env bash
# mrnxtool's man page and its --help say the same things: every command and every option that
# a command's --help names appears in the rendered page.
#   man_help_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
tool=$build/src/tool/mrnxtool
page=$(MANWIDTH=200 MANPAGER=cat man -l "$source/man/mrnxtool.1" 2>/dev/null)
status=0
commands=$("$tool" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z]*\) .*/\1/p')
for command in $commands; do
  if ! grep -q "mrnxtool $command" <<<"$page"; then
    echo "FAIL: the man page lacks the command $command"
    status=1
  fi
  for option in $("$tool" "$command" --help | grep -oE -- '(^| )--?[A-Za-z][A-Za-z]*' | sort -u); do
    if ! grep -qiF -- "$option" <<<"$page"; then
      echo "FAIL: the man page lacks $option of $command"
      status=1
    fi
  done
done
exit $status
