#!/usr/bin/env bash
# test_prefix.sh <compiler> <argument>...: the prefix command (CCACHE_PREFIX) through which ccache runs
# the scratch project's compiles in build_past_warnings_test.cmake. Each compile is logged in $PREFIX_LOG,
# "start <source> <argument>..." before it and "end <source> <exit status>" after it. In the build
# folder (the compile's folder):
#  - flaky.cpp is compiled as it is; while generated_late.h is missing, that compile fails and the header
#    is written after it, as a step of the build that finished late would;
#  - the first compile of held.cpp writes its process id into held_started and waits until release
#    exists (at most 300 s);
#  - killed.cpp's compile is killed (SIGKILL) before it starts.
source=""
for word in "$@"; do
  case "$word" in *.cpp) source="$(basename "$word")" ;; esac
done
echo "start $source $*" >>"$PREFIX_LOG"
late=0
case "$source" in
  killed.cpp) kill -s KILL $$ ;;
  flaky.cpp) [ -e generated_late.h ] || late=1 ;;
  held.cpp)
    if [ ! -e held_started ]; then
      # An interrupt ends the wait however the sleep it meets ends.
      trap 'exit 130' INT
      trap 'exit 143' TERM
      trap 'exit 129' HUP
      echo "$$" >held_started
      for _ in $(seq 3000); do
        [ -e release ] && break
        sleep 0.1
      done
    fi ;;
esac
"$@"
status=$?
[ "$late" = 0 ] || echo '#define LATE_VALUE 3' >generated_late.h
echo "end $source $status" >>"$PREFIX_LOG"
exit "$status"
