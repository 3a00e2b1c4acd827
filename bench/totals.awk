# The seven totals of an Alexi/Mail log, the way a sysop might add them up
# with awk: the number after the first occurrence of each keyword on a line.
BEGIN {
  keyword[1] = " Total inbound messages processed: "
  keyword[2] = " Total outbound messages written: "
  keyword[3] = " Echomail imported: "
  keyword[4] = " Echomail exported: "
  keyword[5] = " Netmail imported: "
  keyword[6] = " Netmail exported: "
  keyword[7] = " Messages in unknown areas (dumped): "
}
{
  for (k = 1; k <= 7; k++) {
    if ((at = index($0, keyword[k])) > 0) {
      total[k] += substr($0, at + length(keyword[k])) + 0
    }
  }
}
END {
  for (k = 1; k <= 7; k++) {
    printf "%d\n", total[k]
  }
}
