#!/bin/sh
# make stops before it writes a folder it should not, with what to run
# instead and nothing touched: root's build in a folder of another
# account's (root's `make run` in a user's clone), and a user's install
# into a prefix that is not the user's, in one line that names sudo and
# PREFIX=$HOME/.local, with no CMake error.
#   rights_test.sh SOURCE BUILD SCRATCH
set -eu
source=$1
build=$2
scratch=$3
# CI lets root build anywhere; this test is of the refusal.
unset QUORVELD_ROOT_BUILDS_ANYWHERE
needed_for="to build in another user's folder"
. "$(dirname "$0")/other_user.sh"
if ! as_other test -r "$build/stage/bin/quorveld"; then
  echo "skipped: uid $uid cannot read this build folder ($build)"
  exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch/clone" "$scratch/roots/build" "$scratch/theirs" "$scratch/prefix"
chown $uid:$uid "$scratch/clone" "$scratch/theirs"
failures=0
failed() {
  echo "FAILED: $1:"
  cat "$scratch/said.txt"
  failures=$((failures + 1))
}

# Root's build: the build folder, or the folder it would be made in, and
# whether it must stop.
for row in "clone/build stops" "theirs stops" "roots/build builds" "roots/new/build builds"; do
  set -- $row
  code=0
  sh "$source/tools/rights" build run "$scratch/$1" BUILD 2>"$scratch/said.txt" || code=$?
  case $2:$code in
    stops:1)
      grep -q "belongs to uid $uid, not to root" "$scratch/said.txt" &&
        grep -q "setpriv --reuid=$uid --regid=$uid --clear-groups make -C .* run$" "$scratch/said.txt" ||
        failed "root's build in $1 stops without saying whose it is and what to run" ;;
    builds:0) [ ! -s "$scratch/said.txt" ] || failed "root's build in $1 says something" ;;
    *) failed "root's build in $1: exit code $code, but it $2" ;;
  esac
done
# Through make: it stops before the build folder is made.
if make -s -C "$source" run NO_DEPS=1 BUILD="$scratch/clone/build" >"$scratch/said.txt" 2>&1 ||
    [ -e "$scratch/clone/build" ]; then
  failed "root's make run in uid $uid's folder went on"
fi

# A user's install into a prefix of root's: one line, and nothing made.
for action in install uninstall; do
  if as_other make -s -C "$source" $action BUILD="$build" PREFIX="$scratch/prefix/usr" \
      >"$scratch/said.txt" 2>&1; then
    failed "make $action into a prefix of root's did not fail"
  fi
  said=$(grep -v '^make\(\[[0-9]*\]\)\{0,1\}: \*\*\*' "$scratch/said.txt")
  case $said in
    "make $action: $scratch/prefix is not yours to write: run sudo make $action, or make $action PREFIX=\$HOME/.local "*)
      [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] || failed "make $action said more than one line" ;;
    *) failed "make $action into a prefix of root's did not say why in one line" ;;
  esac
  [ -z "$(ls -A "$scratch/prefix")" ] || failed "make $action made something in the prefix"
done

[ "$failures" -ne 0 ] || echo "make stopped before each folder it should not write, and said what to run instead"
exit "$failures"
