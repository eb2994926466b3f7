#!/usr/bin/env bash
# compile_note.sh <command>...: the prefix command through which compile_step.sh has ccache run a
# compiler (the caller's own prefix, such as distcc, and the compiler): runs the command and ends as it
# ended, noting in $FEEDSUITE_SIGNAL_NOTE the number of the signal that ended it, which ccache tells
# compile_step.sh only as a failure.
#
# A signal that ends a program the compiler driver starts does not end the driver: GCC's exits 1 after
# SIGKILL, SIGTERM, SIGINT or SIGQUIT of its compiler proper (cc1plus) or assembler, as after an error of
# the source, and 4, as after an internal error, for the others; only its message names the signal. The
# out-of-memory killer ends the largest process, the compiler proper. So where $FEEDSUITE_WRAP_PROGRAMS
# is set (build_past_warnings of build_env.sh sets it where the driver takes -wrapper, as GCC's does, and
# the caller gave no prefix of its own, which may run the driver on another machine), the driver runs
# each of its programs through this script: "compile_note.sh --program <program> <argument>...", which
# runs the program, notes "<signal number> <program's name>" where a signal ended it, and then ends by
# that signal itself, so that the driver does what it would have done without it.
if [ "${1:-}" = --program ]; then
  shift
  "$@"
  status=$?
  if [ "$status" -gt 128 ]; then
    [ -z "${FEEDSUITE_SIGNAL_NOTE:-}" ] || echo "$((status - 128)) ${1##*/}" >"$FEEDSUITE_SIGNAL_NOTE"
    kill -n "$((status - 128))" "$$"
  fi
  exit "$status"
fi
wrapper=()
[ -z "${FEEDSUITE_WRAP_PROGRAMS:-}" ] || wrapper=(-wrapper "$0,--program")
"$@" "${wrapper[@]}"
status=$?
if [ "$status" -gt 128 ] && [ -n "${FEEDSUITE_SIGNAL_NOTE:-}" ]; then
  echo "$((status - 128))" >"$FEEDSUITE_SIGNAL_NOTE"
fi
exit "$status"
