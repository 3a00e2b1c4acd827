#!/bin/sh
# `make install` puts every file in its place under the prefix, and
# `make uninstall` takes away all of it, the folders the install made
# included, while a file of someone else's beside them stays. With nothing
# built, make install stops with "run make first" and builds nothing.
#   install_test.sh SOURCE BUILD SCRATCH WITH_PREVIEW
set -eu
source=$1
build=$2
scratch=$3
with_preview=$4
rm -rf "$scratch"
mkdir -p "$scratch/root/usr/local/bin"
echo "someone else's" >"$scratch/root/usr/local/bin/other"
tree() { cmake -DACTION="$1" -DBUILD="$build" -DPREFIX=/usr/local -DDESTDIR="$scratch/root" \
  -P "$source/cmake/install_tree.cmake" >"$scratch/$1.txt" 2>&1 || { cat "$scratch/$1.txt"; exit 1; }; }

tree install
expected="bin/other
bin/quorveld
share/doc/quorveld/behaviour-notes.md
share/doc/quorveld/changelog.gz
share/doc/quorveld/copyright
share/doc/quorveld/examples/MAIL.LOG
share/doc/quorveld/examples/QUORVELD.CFG
share/doc/quorveld/examples/nightly/NIGHTLY.BAT
share/doc/quorveld/examples/nightly/crontab
share/doc/quorveld/examples/nightly/quorveld-failed@.service
share/doc/quorveld/examples/nightly/quorveld-task.ps1
share/doc/quorveld/examples/nightly/quorveld.service
share/doc/quorveld/examples/nightly/quorveld.timer
share/doc/quorveld/examples/templates/MAIN.ANS
share/doc/quorveld/examples/templates/MAIN.ASC
share/doc/quorveld/examples/templates/MAIN.RIP
share/doc/quorveld/examples/templates/NIGHTS.ANS
share/doc/quorveld/examples/templates/NIGHTS.ASC
share/doc/quorveld/examples/templates/QUORVELD.CFG
share/doc/quorveld/installed-files.txt
share/doc/quorveld/templates.md
share/man/man1/quorveld.1.gz
share/man/man5/quorveld.cfg.5.gz"
if [ "$with_preview" = ON ]; then
  expected="$expected
bin/quorveld-preview
share/doc/quorveld-preview/changelog.gz
share/doc/quorveld-preview/copyright
share/man/man1/quorveld-preview.1.gz"
fi
installed=$(cd "$scratch/root/usr/local" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  printf 'make install put there:\n%s\ninstead of:\n%s\n' "$installed" "$expected"
  exit 1
fi
for page in "$scratch"/root/usr/local/share/man/man*/*.gz; do
  gzip -dc "$page" | cmp -s - "$source/man/$(basename "$page" .gz)" ||
    { echo "$page is not the page in man/"; exit 1; }
done

tree uninstall
left=$(cd "$scratch/root" && find . | LC_ALL=C sort | tr '\n' ' ')
if [ "$left" != ". ./usr ./usr/local ./usr/local/bin ./usr/local/bin/other " ]; then
  echo "make uninstall left: $left"
  exit 1
fi
# A second install over the first keeps the note of the folders the first
# made, so the uninstall still takes them away.
tree install
tree install
tree uninstall
left=$(cd "$scratch/root" && find . | LC_ALL=C sort | tr '\n' ' ')
if [ "$left" != ". ./usr ./usr/local ./usr/local/bin ./usr/local/bin/other " ]; then
  echo "make uninstall after two installs left: $left"
  exit 1
fi

mkdir "$scratch/nothing-built"
if make -s -C "$source" install BUILD="$scratch/nothing-built" DESTDIR="$scratch/root" \
    >"$scratch/unbuilt.txt" 2>&1; then
  echo "make install with nothing built did not fail:"
  cat "$scratch/unbuilt.txt"
  exit 1
fi
if ! grep -q "run make first" "$scratch/unbuilt.txt" ||
    [ -n "$(ls -A "$scratch/nothing-built")" ]; then
  echo "make install with nothing built did not stop with \"run make first\" or wrote into the build folder:"
  cat "$scratch/unbuilt.txt"
  ls -A "$scratch/nothing-built"
  exit 1
fi
echo "make install put its $(printf '%s\n' "$expected" | wc -l) files in place; make uninstall took them and its folders away; with nothing built it said run make first"
