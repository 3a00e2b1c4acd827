#!/bin/sh
# cmake/wine-run.sh starts a program again only when it failed without
# writing a byte, at most three starts in all, and otherwise passes the
# program's standard output, standard error and exit code through as they
# were, each stream to its own.
# Usage: wine_run_test.sh WINE_RUN WORK_FOLDER
set -eu
wine_run=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# A stand-in for Wine: the Nth start (counted in the file starts) ends with
# the Nth of its arguments' exit codes, writing "started N" on standard
# output and "said N" on standard error if that code is followed by "+",
# and only "said N" if by "!".
cat >fake-wine <<'FAKE'
#!/bin/sh
n=$(( $(cat starts 2>/dev/null || echo 0) + 1 ))
echo "$n" >starts
shift $((n - 1))
case $1 in
  *+) echo "started $n"; echo "said $n" >&2; exit "${1%+}" ;;
  *!) echo "said $n" >&2; exit "${1%!}" ;;
  *) exit "$1" ;;
esac
FAKE

failures=0
# Runs the case: the fake's exit codes ($4 on), then the standard output,
# the standard error (besides wine-run's own lines) and the exit code
# expected of wine-run ($1 to $3); it says one line for each start again.
expect() {
  want_output=$1 want_errors=$2 want_code=$3
  shift 3
  rm -f starts
  code=0
  output=$(sh "$wine_run" sh ./fake-wine "$@" 2>errors) || code=$?
  starts=$(cat starts)
  retries=$(grep -c '^wine-run: .*before the program wrote anything; starting it again$' errors || true)
  said=$(grep -v '^wine-run: ' errors || true)
  if [ "$output" != "$want_output" ] || [ "$said" != "$want_errors" ] ||
    [ "$code" != "$want_code" ] || [ "$retries" != "$((starts - 1))" ]; then
    echo "FAILED for exit codes $*: output '$output', errors '$said', exit code $code," \
      "$starts starts, $retries said (wanted '$want_output', '$want_errors', $want_code)"
    failures=$((failures + 1))
  fi
}

expect "started 1" "said 1" 0 0+       # runs once and passes
expect "started 1" "said 1" 1 1+       # a failing test that ran: never started again
expect "" "said 1" 2 2!                # a program that speaks only on standard error ran
expect "" "" 0 0                       # a silent success is the program's own
expect "started 2" "said 2" 0 3 0+     # Wine's silent failure, then the test
expect "started 3" "said 3" 1 5 5 1+   # twice silent, then a failing test
expect "" "" 7 5 6 7 0+                # three silent failures: the third's code stands
[ "$(cat starts)" = 3 ] || { echo "FAILED: started $(cat starts) times, not 3"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "wine-run: every case as expected"
exit "$failures"
