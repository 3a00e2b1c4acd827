#!/bin/sh
# The manual page renders without a single warning, names every option that
# `quorveld --help` lists, so a new option cannot ship undocumented, and
# carries the version that `quorveld --version` prints.
#   man_page_test.sh PAGE [EMULATOR WORDS...] QUORVELD
set -eu
page=$1
shift
if ! command -v groff >/dev/null; then
  echo "groff is not installed (apt-get install groff-base): not checked"
  exit 77
fi

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf 'groff warns about %s:\n%s\n' "$page" "$warnings"
  exit 1
fi

help=$("$@" --help)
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
version=$("$@" --version)
if ! grep -q "^\.TH .*\"$version\"" "$page"; then
  echo "the title line of $page does not carry \"$version\":"
  grep "^\.TH" "$page"
  status=1
fi
[ "$status" -ne 0 ] || echo "$page: no warning, every option of --help ($(echo $options)), $version"
exit "$status"
