#!/bin/sh
# Under Wine, through the Windows build's emulator (cmake/wine-run.sh), the
# program's standard output and standard error stay apart: --version is on
# standard output alone, a mistyped option's line and usage on standard
# error alone. Wine may add lines of its own on standard error (the first
# start in a new prefix does), so standard error is searched, not compared.
# Usage: streams_test.sh EMULATOR PROGRAM WORK_FOLDER
set -eu
emulator=$1 program=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
failures=0
failed() {
  echo "FAILED: $1"
  printf 'standard output:\n%s\nstandard error:\n%s\n' "$(cat "$work/output")" "$(cat "$work/errors")"
  failures=$((failures + 1))
}

"$emulator" "$program" --version >"$work/output" 2>"$work/errors" || failed "--version failed"
grep -q '^QUORVELD [0-9]' "$work/output" || failed "--version is not on standard output"
! grep -q 'QUORVELD' "$work/errors" || failed "--version is on standard error"

code=0
"$emulator" "$program" --no-such-option >"$work/output" 2>"$work/errors" || code=$?
[ "$code" -eq 2 ] || failed "--no-such-option ended with $code, not 2"
[ ! -s "$work/output" ] || failed "--no-such-option wrote on standard output"
grep -q '^quorveld: --no-such-option: no such option' "$work/errors" ||
  failed "--no-such-option is not on standard error"

[ "$failures" -ne 0 ] || echo "standard output and standard error stayed apart under Wine"
exit "$failures"
