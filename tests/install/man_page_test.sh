#!/bin/sh
# The manual pages render without a single warning, and quorveld's page
# names every option that `quorveld --help` lists, so a new option cannot
# ship undocumented, gives every configuration value of the table in
# docs/configuration.md with its meaning, and carries the version that
# `quorveld --version` prints.
#   man_page_test.sh PAGE CONFIGURATION_DOC [EMULATOR WORDS...] QUORVELD
set -eu
page=$1
table_doc=$2
shift 2
for tool in groff:groff-base mandoc:mandoc; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "skipped: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done

# Every page beside it (quorveld-preview's too) renders without a warning
# from groff or mandoc.
for each in "$(dirname "$page")"/*.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$each" 2>&1; mandoc -T lint -W warning "$each" 2>&1)
  if [ -n "$warnings" ]; then
    printf 'groff or mandoc warns about %s:\n%s\n' "$each" "$warnings"
    exit 1
  fi
done

# A Windows build ends its lines with CR LF when they go to a pipe.
help=$("$@" --help | tr -d '\r')
options=$(printf '%s\n' "$help" | grep -oE '(^|[][[:space:],|])--?[[:alpha:]][[:alnum:]-]*' |
  sed 's/^[][[:space:],|]*//' | sort -u)
if [ -z "$options" ]; then
  echo "found no option in the output of --help:"
  printf '%s\n' "$help"
  exit 1
fi

# In the page's source every hyphen of an option is written \-.
status=0
for option in $options; do
  source_form=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
  if ! grep -qE -- "(^|[^-[:alnum:]\\])${source_form}([^-[:alnum:]]|\$)" "$page"; then
    echo "$page does not name $option, which --help lists"
    status=1
  fi
done
# The table of values: "| 6, 7 | band around the box | ... |". The page
# has ".B 6, 7" with the meaning at the start of the next line.
values=$(awk -F' [|] ' '/^[|] Value [|] Meaning [|]/ { table = 1; next }
  table && !/^[|]/ { exit }
  table && $1 ~ /^[|] [0-9]/ { sub(/^[|] /, "", $1); print $1 "|" $2 }' "$table_doc")
if [ -z "$values" ]; then
  echo "found no table of values in $table_doc"
  exit 1
fi
while IFS='|' read -r value meaning; do
  if ! awk -v value="$value" -v meaning="$meaning" '
      found { exit !(tolower(substr($0, 1, length(meaning))) == tolower(meaning)) }
      $0 == ".B " value { found = 1 }
      END { if (!found) exit 1 }' "$page"; then
    echo "$page does not give value $value as \"$meaning\" ($table_doc)"
    status=1
  fi
done <<EOF_VALUES
$values
EOF_VALUES

version=$("$@" --version | tr -d '\r')
if ! grep -q "^\.TH .*\"$version\"" "$page"; then
  echo "the title line of $page does not carry \"$version\":"
  grep "^\.TH" "$page"
  status=1
fi
[ "$status" -ne 0 ] || echo "$page: no warning, every option of --help ($(echo $options)), every value of the table, $version"
exit "$status"
