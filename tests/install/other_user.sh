# Sourced by the install tests that act as another account, uid 4321, which
# root takes with setpriv (as_other COMMAND...); without root or setpriv the
# test is skipped, the reason naming what it needs it for, from $needed_for.
uid=4321
as_other() { setpriv --reuid=$uid --regid=$uid --clear-groups "$@"; }
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "skipped: needs root and setpriv, $needed_for (uid $uid)"
  exit 77
fi
