#!/bin/sh
# Every Markdown table of README and docs/ renders whole: its header row has
# a delimiter row (|---|---|) right under it, and every row has as many
# cells as that delimiter; a renderer drops the cells past it, and shows a
# header without one as a line of text. A | in inline code or escaped (\|)
# divides no cells; fenced code blocks hold no tables.
#   tables_test.sh SOURCE
set -eu
source=$1
awk '
  # The cells of a table line: the | that divide cells, less one.
  function cells(line,   n, i, c, code) {
    n = 0
    code = 0
    for (i = 1; i <= length(line); i++) {
      c = substr(line, i, 1)
      if (c == "\\") { i++; continue }
      if (c == "`") { code = !code; continue }
      if (c == "|" && !code) { n++ }
    }
    return n - 1
  }
  function end_table() {
    if (rows == 1) {
      print file ":" header_line ": a table header without its delimiter row under it"
      bad = 1
    }
    rows = 0
  }
  FNR == 1 { end_table(); fence = 0 }
  /^```/ { end_table(); fence = !fence; next }
  fence { next }
  /^\|/ {
    rows++
    if (rows == 1) { file = FILENAME; header_line = FNR; header = $0; next }
    if (rows == 2) {
      if ($0 !~ /^\|( *:?-+:? *\|)+ *$/) {
        print file ":" header_line ": a table header without its delimiter row under it"
        bad = 1
      }
      width = cells($0)
      if (cells(header) != width) {
        print file ":" header_line ": a header of " cells(header) " cells over " width
        bad = 1
      }
    } else if (cells($0) != width) {
      print FILENAME ":" FNR ": a row of " cells($0) " cells in a table of " width
      bad = 1
    }
    next
  }
  { end_table() }
  END { end_table(); exit bad }
' "$source/README.md" "$source"/docs/*.md
echo "every table of README.md and docs/ has its delimiter row and as many cells in each row"
