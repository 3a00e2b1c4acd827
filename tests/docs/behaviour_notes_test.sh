#!/bin/sh
# The behaviour notes have one home, docs/behaviour-notes.md: README and the
# manual pages name it rather than copy it, and no other page of docs/
# repeats a note. A note is known by its opening words in bold (or, for the
# few without, its first sentence); the other pages are read as one line of
# plain words, their markup (Markdown's emphasis and code, roff's fonts and
# escaped hyphens) taken away, so a copy wrapped differently is found too.
#   behaviour_notes_test.sh SOURCE
set -eu
source=$1
home=$source/docs/behaviour-notes.md

# The opening words of each note: a line "- **M1 Counts are read whole.** ..."
# gives "M1 Counts are read whole.".
openings=$(awk '/^- / { if (note != "") print note; note = substr($0, 3); next }
  note != "" && /^  [^ -]/ { note = note " " substr($0, 3); next }
  note != "" { print note; note = "" }
  END { if (note != "") print note }' "$home" |
  sed -E 's/^\*\*([^*]*)\*\*.*/\1/; t; s/^([^.]*\.).*/\1/' | sed 's/`//g; s/  */ /g')
if [ "$(printf '%s\n' "$openings" | grep -c .)" -lt 10 ]; then
  printf 'found too few notes in %s:\n%s\n' "$home" "$openings"
  exit 1
fi

plain() {
  sed -E 's/\\f[BIRP]//g; s/\\-/-/g; s/\\&//g; s/^\.[A-Z]+ ?//; s/\*\*//g; s/`//g' "$1" |
    tr '\n' ' ' | sed 's/  */ /g'
}

status=0
for page in "$source/README.md" "$source"/man/*.[1-8] "$source"/docs/*.md; do
  [ "$page" != "$home" ] || continue
  words=$(plain "$page")
  printf '%s\n' "$openings" | while IFS= read -r opening; do
    case $words in
    *"$opening"*) echo "$page copies the behaviour note \"$opening\" of docs/behaviour-notes.md" ;;
    esac
  done >"${TMPDIR:-/tmp}/behaviour_notes_test.$$"
  if [ -s "${TMPDIR:-/tmp}/behaviour_notes_test.$$" ]; then
    cat "${TMPDIR:-/tmp}/behaviour_notes_test.$$"
    status=1
  fi
  rm -f "${TMPDIR:-/tmp}/behaviour_notes_test.$$"
done
for page in "$source/README.md" "$source/man/quorveld.1"; do
  if ! plain "$page" | grep -q 'behaviour-notes\.md'; then
    echo "$page does not point to docs/behaviour-notes.md"
    status=1
  fi
done
[ "$status" -ne 0 ] || echo "the $(printf '%s\n' "$openings" | wc -l) behaviour notes are only in docs/behaviour-notes.md; README and the manual page point there"
exit "$status"
