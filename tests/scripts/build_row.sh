#!/usr/bin/env bash
# build_row.sh <row folder> <how> <command>...: runs a build command of build_past_warnings_test.cmake and
# writes into <row folder> what the test reads: "out", the text the command showed (stdout and stderr),
# and "rc", its exit status. <how>:
#   plain           the command runs to its end;
#   <SIGNAL>-group  once the first compile of held.cpp is held (test_prefix.sh) and the text shown so far
#   <SIGNAL>-alone  holds a status line of ninja ("out_held": that text), the signal goes to the
#                   command's process group, or to the command's own process alone; "signal" is then
#                   logged in $PREFIX_LOG. A command that has not ended 60 s later is killed, with
#                   "rc" "did not stop"; "held_alive" is written when the held compile has not ended
#                   5 s after the command;
#   tty             on a terminal of its own (script), the held compile released once the text shown
#                   holds a status line ("out_held").
# Waiting for a held compile or a status line ends after 60 s ("out_held" is then what there was).
set -u
row="$1" how="$2"
shift 2
mkdir -p "$row"
rm -f "$row/out" "$row/out_held" "$row/rc" "$row/held_alive"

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

if [ "$how" = plain ]; then
  "$@" >"$row/out" 2>&1 </dev/null
  echo "$?" >"$row/rc"
  exit 0
fi

set -m
if [ "$how" = tty ]; then
  script -qefc "$(printf '%q ' "$@")" /dev/null >"$row/out" 2>&1 </dev/null &
else
  "$@" >"$row/out" 2>&1 </dev/null &
fi
pid=$!
set +m
wait_for shows_progress
cp "$row/out" "$row/out_held"
case "$how" in
  tty) touch "$row/release" ;;
  *-group|*-alone)
    echo "signal" >>"$PREFIX_LOG"
    target="$pid"
    [ "${how#*-}" = group ] && target="-$pid"
    {
      kill -s "${how%-*}" -- "$target"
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
      held="$(cat "$row/held_started")"
      tries=0
      while kill -0 "$held" && [ "$tries" -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
      done
      ! kill -0 "$held" || touch "$row/held_alive"
    } 2>/dev/null
    touch "$row/release"
    exit 0 ;;
esac
wait "$pid"
echo "$?" >"$row/rc"
touch "$row/release"
