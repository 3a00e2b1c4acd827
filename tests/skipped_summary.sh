#!/bin/sh
# Run by ctest after the tests (CTestCustom.cmake): names every test that
# skipped, with the reason it gave, and the part of the program this build
# leaves out, so that neither needs `ctest -V` to be seen.
#   skipped_summary.sh BUILD
# A GoogleTest test gives its reason after "FILE:LINE: Skipped"; any other
# test on a line "skipped: REASON" (with SKIP_REGULAR_EXPRESSION matching
# it).
build=$1
# While ctest still runs, the log of this run is LastTest.log.tmp; it takes
# the place of LastTest.log only when ctest ends.
log=$build/Testing/Temporary/LastTest.log
[ ! -f "$log.tmp" ] || log=$log.tmp
[ -f "$log" ] && awk '
  /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[^:]*: /, "", name); reason = ""; skipped = 0; taking = 0; next }
  /^<end of output>$/ { taking = 0; next }
  taking && /^\[  SKIPPED \]/ { taking = 0; next }
  taking && NF { reason = reason (reason == "" ? "" : " ") $0; next }
  /:[0-9]+: Skipped$/ { taking = 1; next }
  /^skipped: / { reason = substr($0, 10); next }
  /^Skip regular expression found in output/ { skipped = 1; next }
  /^"[^"]*" end time:/ {
    if (skipped) {
      if (!heading++) print "Skipped tests and why:"
      print "  " name ": " (reason == "" ? "(no reason given)" : reason)
    }
  }' "$log"
if [ -f "$build/not-built.txt" ]; then
  echo "Not built here: $(cat "$build/not-built.txt")"
fi
exit 0
