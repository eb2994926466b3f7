#!/usr/bin/env bash
# compile_note.sh <command>...: the prefix command through which compile_step.sh has ccache run a
# compiler (the caller's own prefix, such as distcc, and the compiler): runs the command and ends as it
# ended, noting in $FEEDSUITE_SIGNAL_NOTE the number of the signal that ended it, which ccache tells
# compile_step.sh only as a failure.
"$@"
status=$?
if [ "$status" -gt 128 ] && [ -n "${FEEDSUITE_SIGNAL_NOTE:-}" ]; then
  echo "$((status - 128))" >"$FEEDSUITE_SIGNAL_NOTE"
fi
exit "$status"
