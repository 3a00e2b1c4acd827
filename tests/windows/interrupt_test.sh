#!/bin/sh
# Ctrl-C typed at the console of a run ends it with exit code 130, as SIGINT
# does on POSIX, leaves every bulletin as it was, and removes the one it
# created (NEW.RIP), still empty. The run is started
# under Wine on a pseudo-terminal (script), so that Wine's console turns the
# typed Ctrl-C into a console event; the log is a FIFO whose writer stops
# half-way, so the run is in the middle of its scan when the key comes.
# Usage: interrupt_test.sh EMULATOR PROGRAM EXAMPLES WORK_FOLDER
set -eu
emulator=$1 program=$2 examples=$3 work=$4

rm -rf "$work"
mkdir -p "$work"
sed 's/^MAILSTAT\.RIP/NEW.RIP/' "$examples/QUORVELD.CFG" >"$work/QUORVELD.CFG"
cd "$work"
grep -q '^NEW\.RIP' QUORVELD.CFG
for bulletin in MAILSTAT.ANS MAILSTAT.ASC MAILSTAT.RIP; do
  printf "last night's %s" "$bulletin" >"$bulletin"
done
mkfifo MAIL.LOG keys

# Waits until the file $1 is there, for at most 60 seconds.
wait_for() {
  tries=0
  while [ ! -e "$1" ] && [ "$tries" -lt 600 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
}

# The mail processor: its open waits for the run's; it writes part of a log
# and keeps the pipe open until the run has ended. The sysop at the keyboard
# types Ctrl-C once the log has begun and keeps the keyboard until then too.
# Both end by themselves, so nothing here is ever signalled.
(exec 3>MAIL.LOG; head -c 2000 "$examples/MAIL.LOG" >&3; touch log-started; wait_for run-ended) &
writer=$!
(wait_for log-started; sleep 1; printf '\003'; wait_for run-ended) >keys &
keyboard=$!

code=0
timeout 60 script -qec "$emulator $program QUORVELD.CFG" /dev/null <keys >console.out || code=$?
touch run-ended
# A run that never opened its log leaves the writer waiting for a reader:
# this one, opened without waiting, lets it go on.
exec 4<>MAIL.LOG
wait "$writer" "$keyboard" || true
exec 4<&-

failed=0
if [ "$code" -ne 130 ]; then
  echo "exit code $code, expected 130"
  failed=1
fi
for bulletin in MAILSTAT.ANS MAILSTAT.ASC MAILSTAT.RIP; do
  if [ "$(cat "$bulletin")" != "last night's $bulletin" ]; then
    echo "$bulletin was changed"
    failed=1
  fi
done
if [ -e NEW.RIP ]; then
  echo "NEW.RIP, created by the interrupted run, was left behind"
  failed=1
fi
exit "$failed"
