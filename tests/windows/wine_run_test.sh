#!/bin/sh
# cmake/wine-run.sh starts a program again only when it failed without
# writing a byte, at most three starts in all, and otherwise passes the
# program's output and exit code through as they were.
# Usage: wine_run_test.sh WINE_RUN WORK_FOLDER
set -eu
wine_run=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# A stand-in for Wine: the Nth start (counted in the file starts) ends with
# the Nth of its arguments' exit codes, writing "started N" only if that
# code is followed by "+".
cat >fake-wine <<'FAKE'
#!/bin/sh
n=$(( $(cat starts 2>/dev/null || echo 0) + 1 ))
echo "$n" >starts
shift $((n - 1))
case $1 in *+) echo "started $n"; exit "${1%+}" ;; *) exit "$1" ;; esac
FAKE

failures=0
# Runs the case: the fake's exit codes ($3 on), then the output, exit code and
# number of starts expected of wine-run ($1, $2, and the count in the name).
expect() {
  want_output=$1 want_code=$2
  shift 2
  rm -f starts
  code=0
  output=$(sh "$wine_run" sh ./fake-wine "$@" 2>errors) || code=$?
  starts=$(cat starts)
  retries=$(grep -c 'before the program wrote anything; starting it again' errors || true)
  if [ "$output" != "$want_output" ] || [ "$code" != "$want_code" ] ||
    [ "$retries" != "$((starts - 1))" ]; then
    echo "FAILED for exit codes $*: output '$output', exit code $code, $starts starts," \
      "$retries said (wanted '$want_output', $want_code)"
    failures=$((failures + 1))
  fi
}

expect "started 1" 0 0+       # runs once and passes
expect "started 1" 1 1+       # a failing test that ran: never started again
expect "" 0 0                 # a silent success is the program's own
expect "started 2" 0 3 0+     # Wine's silent failure, then the test
expect "started 3" 1 5 5 1+   # twice silent, then a failing test
expect "" 7 5 6 7 0+          # three silent failures: the third's code stands
[ "$(cat starts)" = 3 ] || { echo "FAILED: started $(cat starts) times, not 3"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "wine-run: every case as expected"
exit "$failures"
