#!/bin/sh
# Runs a Windows program under Wine for ctest: "$@" is the whole Wine
# command. Now and then Wine itself ends before the program starts, with a
# failing exit code and not a byte written (seen once in about 1,500 test
# runs on a busy two-core machine). Every program ctest starts here writes
# something when it runs (GoogleTest its first line, quorveld its message), so
# a silent failure is Wine's: the program is started again, at most twice,
# and that is said on standard error. The output is held until the program
# ends, standard output and standard error each in a file of its own, and
# then passed on, each to its own stream; on a terminal (the Ctrl-C test's
# pseudo-terminal, a developer's make run-windows) the program runs on it
# directly instead.
if [ -t 1 ]; then
  exec "$@"
fi
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 1
errors=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || { rm -f "$output"; exit 1; }
trap 'rm -f "$output" "$errors"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
starts=1
while :; do
  code=0
  "$@" >"$output" 2>"$errors" || code=$?
  if [ "$code" -eq 0 ] || [ -s "$output" ] || [ -s "$errors" ] || [ "$starts" -ge 3 ]; then
    break
  fi
  echo "wine-run: Wine ended with exit code $code before the program wrote anything;" \
    "starting it again" >&2
  starts=$((starts + 1))
done
cat "$output"
cat "$errors" >&2
exit "$code"
