#!/usr/bin/env bash
# build_row.sh <row folder> <how> <command>...: runs a build command of build_past_warnings_test.cmake and
# writes into <row folder> what the test reads: "out", the text the command showed (stdout and stderr),
# and "rc", its exit status. <how>:
#   plain           the command runs to its end;
#   <SIGNAL>-group  once the first compile of held.cpp is held (test_prefix.sh) and the text shown so far
#   <SIGNAL>-alone  holds a status line of ninja ("out_held": that text), the signal goes to the
#   INT-ignored     command's process group, or to the command's own process alone; with INT-ignored
#                   the command starts with SIGINT ignored, as a background job of a script does, and
#                   SIGINT goes to its process group. "signal" is logged in $PREFIX_LOG once it is sent;
#   tty             on a terminal of its own (script), the held compile released once the text shown
#                   holds a status line ("out_held");
#   tty-INT         on a terminal of its own, a Ctrl-C typed on it once the held compile is held and the
#                   text shown holds a status line;
#   proper-killed   the command runs to its end while each compiler proper (cc1plus) of the build that
#                   compiles proper_killed.cpp is killed (SIGKILL) by its process id, as the system's
#                   out-of-memory killer ends one: <row folder>/proper_held.h is made a FIFO, which it waits
#                   on; "propers_killed" lists each one killed.
# After a signal, a command that has not ended 60 s later is killed, with "rc" "did not stop";
# "held_alive" is written when the held compile has not ended 5 s after the command, and "left_alive"
# (the processes) when a process whose folder lies below <row folder> has not.
# Waiting for a held compile or a status line ends after 60 s ("out_held" is then what there was).
set -u
row="$1" how="$2"
shift 2
mkdir -p "$row"
rm -f "$row/out" "$row/out_held" "$row/rc" "$row/held_alive" "$row/left_alive"

# wait_for <test>...: until the test passes, at most 60 s, while the command runs.
wait_for() {
  local tries=0
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$tries" -lt 600 ] || return 1
    sleep 0.1
    tries=$((tries + 1))
  done
}
shows_progress() {
  [ -e "$row/held_started" ] && grep -aq '\[[0-9][0-9]*/[0-9][0-9]*\] ' "$row/out"
}
# left_in_row: the processes whose working folder lies below the row's folder (the build's), one a line.
left_in_row() {
  local link folder
  for link in /proc/[0-9]*/cwd; do
    folder="$(readlink "$link" 2>/dev/null)" || continue
    case "$folder/" in
      "$row"/*) tr '\0' ' ' <"${link%/cwd}/cmdline" 2>/dev/null && echo ;;
    esac
  done
}
# after_the_end: what is left of the build once the command has ended, as the header says.
after_the_end() {
  local held tries=0
  held="$(cat "$row/held_started" 2>/dev/null)"
  while [ -n "$held" ] && kill -0 "$held" && [ "$tries" -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  [ -z "$held" ] || ! kill -0 "$held" || touch "$row/held_alive"
  local left
  tries=0
  while left="$(left_in_row)" && [ -n "$left" ] && [ "$tries" -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  [ -z "$left" ] || printf '%s\n' "$left" >"$row/left_alive"
}

if [ "$how" = plain ]; then
  "$@" >"$row/out" 2>&1 </dev/null
  echo "$?" >"$row/rc"
  exit 0
fi

if [ "$how" = proper-killed ]; then
  rm -f "$row/proper_held.h" "$row/propers_killed"
  mkfifo "$row/proper_held.h"
  "$@" >"$row/out" 2>&1 </dev/null &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    for proper in $(pgrep -x cc1plus); do
      if [ "/proc/$proper/cwd" -ef "$row" ] && grep -qa 'proper_killed\.cpp' "/proc/$proper/cmdline" 2>/dev/null &&
         kill -s KILL "$proper" 2>/dev/null; then
        echo "$proper" >>"$row/propers_killed"
      fi
    done
    sleep 0.05
  done
  wait "$pid"
  echo "$?" >"$row/rc"
  exit 0
fi

set -m
case "$how" in
  tty)
    script -qefc "$(printf '%q ' "$@")" /dev/null >"$row/out" 2>&1 </dev/null & ;;
  tty-INT)
    rm -f "$row/keys"
    mkfifo "$row/keys"
    script -qefc "$(printf '%q ' "$@")" /dev/null >"$row/out" 2>&1 <"$row/keys" &
    exec 4>"$row/keys" ;;  # the terminal's keyboard, open until the end
  INT-ignored)
    bash -c 'trap "" INT && exec "$@"' _ "$@" >"$row/out" 2>&1 </dev/null & ;;
  *)
    "$@" >"$row/out" 2>&1 </dev/null & ;;
esac
pid=$!
set +m
wait_for shows_progress
cp "$row/out" "$row/out_held"
case "$how" in
  tty) touch "$row/release" ;;
  *-group|*-alone|*-ignored|tty-INT)
    {
      case "$how" in
        tty-INT) printf '\003' >&4 ;;
        *-alone) kill -s "${how%-*}" -- "$pid" ;;
        *) kill -s "${how%-*}" -- "-$pid" ;;
      esac
      # Logged once the signal is sent: a compile that a step started between a line written before it and
      # the signal itself started before the signal, not after.
      echo "signal" >>"$PREFIX_LOG"
      tries=0
      while kill -0 "$pid" && [ "$tries" -lt 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
      done
      if kill -0 "$pid"; then
        kill -s KILL -- "-$pid"
        touch "$row/release"
        wait "$pid"
        echo "did not stop" >"$row/rc"
        exit 0
      fi
      wait "$pid"
      echo "$?" >"$row/rc"
      after_the_end
    } 2>/dev/null
    touch "$row/release"
    exit 0 ;;
esac
wait "$pid"
echo "$?" >"$row/rc"
touch "$row/release"
