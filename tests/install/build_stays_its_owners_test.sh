#!/bin/sh
# make install and make uninstall read the build folder and never write into
# it, so that root installing what a user built leaves the build the user's.
# Shown the other way round, which a test can do: uid 4321 installs and
# uninstalls this build, which it may read but not write; any write into the
# build folder fails the install.
#   build_stays_its_owners_test.sh SOURCE BUILD SCRATCH
set -eu
source=$1
build=$2
scratch=$3
needed_for="to install as another user"
. "$(dirname "$0")/other_user.sh"
if ! as_other test -r "$build/stage/bin/quorveld" || as_other test -w "$build"; then
  echo "skipped: uid $uid cannot read this build folder, or may write it ($build)"
  exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch/root"
chown -R $uid:$uid "$scratch"
for action in install uninstall; do
  if ! as_other make -s -C "$source" $action BUILD="$build" DESTDIR="$scratch/root" \
      >"$scratch/$action.txt" 2>&1; then
    echo "make $action as uid $uid, who may not write $build, failed:"
    cat "$scratch/$action.txt"
    exit 1
  fi
done
[ -z "$(find "$scratch/root" -type f)" ] || { echo "make uninstall left files"; exit 1; }
echo "make install and make uninstall as uid $uid wrote nothing into $build"
