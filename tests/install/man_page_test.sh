#!/bin/sh
# The manual pages render without a single warning; quorveld's page names
# every option that `quorveld --help` lists, so a new option cannot ship
# undocumented; the configuration file's page gives every value of the table
# in docs/configuration.md with its meaning and the example's value, and
# begins its EXAMPLE as the example configuration begins; the two pages name
# each other under SEE ALSO and carry the version that `quorveld --version`
# prints.
#   man_page_test.sh PAGE CONFIG_PAGE CONFIGURATION_DOC EXAMPLE [EMULATOR WORDS...] QUORVELD
set -eu
page=$1
config_page=$2
table_doc=$3
example=$4
shift 4
for tool in groff:groff-base mandoc:mandoc; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "skipped: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done

# Every page beside it (quorveld-preview's too) renders without a warning
# from groff or mandoc.
for each in "$(dirname "$page")"/*.[1-9]; do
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
# The table of values: "| 6, 7 | band around the box | ... | — |". The page
# has ".B 6, 7" with the meaning at the start of the next line, and then
# "In the example:" and the example's values on a line '.B "\%0, 44"'. A
# value with a default (not "—") says it in its entry: "If left out: NONE".
values=$(awk -F' [|] ' '/^[|] Value [|] Meaning [|]/ { table = 1; next }
  table && !/^[|]/ { exit }
  table && $1 ~ /^[|] [0-9]/ {
    sub(/^[|] /, "", $1); sub(/ [|]$/, "", $4); gsub(/`/, "", $4); print $1 "|" $2 "|" $4
  }' "$table_doc")
if [ -z "$values" ]; then
  echo "found no table of values in $table_doc"
  exit 1
fi
while IFS='|' read -r value meaning default; do
  if ! awk -v value="$value" -v meaning="$meaning" '
      found { exit !(tolower(substr($0, 1, length(meaning))) == tolower(meaning)) }
      $0 == ".B " value { found = 1 }
      END { if (!found) exit 1 }' "$config_page"; then
    echo "$config_page does not give value $value as \"$meaning\" ($table_doc)"
    status=1
  fi
  if [ "$default" != "—" ] && ! awk -v value="$value" -v said="If left out: $default" '
      found && /^\.TP/ { exit 1 }
      found && index($0, said) { exit 0 }
      $0 == ".B " value { found = 1 }
      END { if (!found) exit 1 }' "$config_page"; then
    echo "$config_page does not say of value $value \"If left out: $default\" ($table_doc)"
    status=1
  fi
done <<EOF_VALUES
$values
EOF_VALUES

# Roff's escapes in the pages' examples: \% (no hyphenation), \- (a minus),
# \e (a backslash) and a leading \& (a line that would start with a dot).
unescape() { sed 's/\\%//g; s/\\-/-/g; s/\\e/\\/g; s/^\\&//'; }
example_values=$(tr -d '\r' <"$example" | grep -v '^;')
shown=$(awk '/^\.B [0-9]/ { value = substr($0, 4) }
  /^In the example:$/ { taking = 1; next }
  taking { sub(/^\.B "/, ""); sub(/"$/, ""); print value "|" $0; taking = 0 }' "$config_page" |
  unescape)
[ -n "$shown" ] || { echo "$config_page gives no value of the example"; status=1; }
while IFS='|' read -r value text; do
  expected=$(for number in $(echo "$value" | tr ',' ' '); do
    printf '%s\n' "$example_values" | sed -n "$((number + 1))p"
  done | paste -sd, - | sed 's/,/, /g')
  if [ "$text" != "$expected" ]; then
    echo "$config_page gives \"$text\" as the example's value $value, which is \"$expected\" in $example"
    status=1
  fi
done <<EOF_SHOWN
$shown
EOF_SHOWN
excerpt=$(awk '/^\.SH EXAMPLE/ { section = 1 } section && /^\.EE/ { exit }
  inside { print } section && /^\.EX/ { inside = 1 }' "$config_page" | unescape)
lines=$(printf '%s\n' "$excerpt" | wc -l)
if [ -z "$excerpt" ] || [ "$excerpt" != "$(tr -d '\r' <"$example" | head -n "$lines")" ]; then
  echo "the EXAMPLE of $config_page is not how $example begins:"
  printf '%s\n' "$excerpt"
  status=1
fi

# SEE ALSO, both ways.
for pair in "$page:quorveld.cfg (5)" "$config_page:quorveld (1)"; do
  if ! sed -n '/^\.SH SEE ALSO/,$p' "${pair%%:*}" | grep -q "^\.BR ${pair#*:}"; then
    echo "${pair%%:*} does not name ${pair#*:} under SEE ALSO"
    status=1
  fi
done

version=$("$@" --version | tr -d '\r')
for each in "$page" "$config_page"; do
  if ! grep -q "^\.TH .*\"$version\"" "$each"; then
    echo "the title line of $each does not carry \"$version\":"
    grep "^\.TH" "$each"
    status=1
  fi
done
[ "$status" -ne 0 ] || echo "$page, $config_page: no warning, every option of --help ($(echo $options)), every value of the table with the example's, SEE ALSO both ways, $version"
exit "$status"
