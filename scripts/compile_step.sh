#!/usr/bin/env bash
# compile_step.sh <compiler> <argument>...: one compile of the run and package commands' build
# (build_past_warnings of build_env.sh) that the cache does not hold: ccache (the compile lines'
# launcher) runs it as its prefix command while that build sets CCACHE_READONLY, so that the compile
# line stays the test command's (warnings as errors, its hash kept by ninja), a unit the cache holds
# comes from it without this script, and what this script passes is never stored under that line's key
# by that ccache.
#
# The compile runs through ccache once more, as the test command's does (same key: a unit that passes is
# stored for every later build, in any folder). When it fails, was ended by no signal and its line holds
# -Werror, it runs once more, right away, with -Wno-error appended, through ccache too: under that line's
# own key, which no compile of the test command has. It failed only on warnings when that second compile
# passes and its diagnostics hold a warning: its output goes to a file of $FEEDSUITE_WARNED_DIR (the
# object's path, then the diagnostics) and not to ninja, the object is kept, and the step passes. The
# object is noted in $FEEDSUITE_WARNED_BEFORE (the same text): every configure but the run and package
# commands' own dates a noted object 1970 (warned_again, build_env.sh), so that the test command and CI,
# which compile without this prefix, compile it again and meet the warning as an error (nothing was
# stored under their key), while the next build of this command leaves it as it stands and names its
# warnings from the note. Where that build compiles it again (dated, or its sources changed), it does
# so with -Wno-error first (from the cache when its sources stayed) instead of failing it once more
# uncached; when that compile shows no warning, the note goes and the unit is compiled as the test
# command compiles it.
# Any other failure fails the step with the compiler's own output (the second compile's when it failed
# too: it names the real errors as errors and the warnings as warnings), its object removed. A compile
# that fails and then passes with no warning (a header that a step of the build was still writing)
# fails the step.
#
# A compile ended by a signal (the compiler driver, its compiler proper or ccache killed: by the system
# when memory ran out, or from outside) is not compiled again: the step fails with one line that says so
# and what to try. The compiler's end reaches this script through ccache only as a failure, so ccache
# runs the compiler through compile_note.sh ($FEEDSUITE_COMPILE_NOTE, its prefix command), which notes in
# $FEEDSUITE_SIGNAL_NOTE the signal that ended the compiler, or the driver's program it ended (where the
# driver runs its programs through it: its header); an interrupt of the build (SIGINT, SIGTERM, SIGHUP to
# its process group) ends this script too, before that line.
#
# Nothing runs in a pipe here: ccache runs this script with SIGPIPE ignored, and a writer whose reader
# has quit would print a complaint of its own. A unit that the cache holds costs nothing more than the
# test command's; one that it does not, one bash and one ccache more.
#
# Reads FEEDSUITE_CCACHE (the ccache of the build's compile lines), FEEDSUITE_WARNED_DIR,
# FEEDSUITE_WARNED_BEFORE, FEEDSUITE_COMPILE_NOTE and the caller's CCACHE_PREFIX, CCACHE_DISABLE and
# CCACHE_READONLY, saved in FEEDSUITE_CALLER_CCACHE_PREFIX, ... (empty: unset): the compiles themselves
# run as the caller set them (through distcc, say).
set -u

trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

ccache="${FEEDSUITE_CCACHE:?}"
record="${FEEDSUITE_WARNED_DIR:?}"
before="${FEEDSUITE_WARNED_BEFORE:?}"
compile_note="${FEEDSUITE_COMPILE_NOTE:?}"
for name in CCACHE_PREFIX CCACHE_DISABLE CCACHE_READONLY; do
  saved="FEEDSUITE_CALLER_$name"
  if [ -n "${!saved:-}" ]; then export "$name=${!saved}"; else unset "$name"; fi
done

object=""
werror=0
previous=""
for word in "$@"; do
  [ "$previous" = "-o" ] && object="$word"
  case "$word" in
    -o?*) object="${word#-o}" ;;
    -Werror) werror=1 ;;
  esac
  previous="$word"
done
if [ "$werror" = 0 ] || [ -z "$object" ]; then
  exec "$ccache" "$@"
fi

arguments=("$@")
export FEEDSUITE_SIGNAL_NOTE="$record/.signal.$$"
export CCACHE_PREFIX="$compile_note${CCACHE_PREFIX:+ $CCACHE_PREFIX}"
trap '[ ! -e "$FEEDSUITE_SIGNAL_NOTE" ] || rm -f "$FEEDSUITE_SIGNAL_NOTE"' EXIT
note="$before/$object.warned"
shopt -s extglob

# compile [<argument>...]: the compile through ccache with the arguments appended; its diagnostics in
# $diagnostics, its status in $status (the compiler's output goes on to ninja).
compile() {
  diagnostics="$({ ! interrupted || exit 130; "$ccache" "${arguments[@]}" "$@" 2>&1 1>&3 3>&-; } 3>&1)"
  status=$?
  if interrupted; then
    rm -f -- "$object"
    exit 130
  fi
}

# interrupted: whether the command was interrupted (in_own_group of build_env.sh marks it before it sends
# the signal on): the subshell of a compile that was forked while the signal came may not have met it, and
# starts no compile then; the step ends without a word, as the interrupt's own line follows.
interrupted() {
  [ -n "${FEEDSUITE_INTERRUPTED:-}" ] && [ -e "$FEEDSUITE_INTERRUPTED" ]
}

# show <diagnostics>: passes a compile's diagnostics on to ninja.
show() {
  [ -z "$1" ] || printf '%s\n' "$1" >&2
}

# ended_by_signal <status>: when the compile ended on a signal (its own, or ccache's), says so in one
# line with what to try, and ends the step with the status.
ended_by_signal() {
  local signal="" program=""
  if [ -s "$FEEDSUITE_SIGNAL_NOTE" ]; then
    read -r signal program <"$FEEDSUITE_SIGNAL_NOTE"
  elif [ "$1" -gt 128 ]; then
    signal=$(($1 - 128))
  fi
  [ -n "$signal" ] || return 0
  rm -f -- "$object"
  local name
  name="SIG$(kill -l "$signal" 2>/dev/null || echo "$signal")${program:+, in $program}"
  if [ "${name%%,*}" = SIGKILL ]; then
    echo "build: the compile of $object was killed ($name), as the system kills a process when memory" \
         "runs out: run the command again with fewer compiles at a time (JOBS=1)" >&2
  else
    echo "build: the compile of $object ended on $name; run the command again (JOBS=1 if memory ran out)" >&2
  fi
  exit "$1"
}

# warns: whether $diagnostics hold a warning (colours or not).
warns() {
  local plain="${diagnostics//$'\e'\[*([0-9;])[mK]/}"
  [[ $plain == *": warning: "* ]]
}

# warned: the step passes past the warnings of the -Wno-error compile just run.
warned() {
  local file
  file="$(mktemp "$record/warned.XXXXXX")" || exit 1
  printf '%s\n%s' "$object" "$diagnostics" >"$file"
  mkdir -p -- "${note%/*}" && cp -- "$file" "$note"
  exit 0
}

if [ -e "$note" ]; then
  compile -Wno-error
  ended_by_signal "$status"
  if [ "$status" -eq 0 ] && warns; then warned; fi
  rm -f -- "$note"
  if [ "$status" -ne 0 ]; then
    rm -f -- "$object"
    show "$diagnostics"
    exit "$status"
  fi
fi

compile
first="$diagnostics" first_status="$status"
ended_by_signal "$status"
if [ "$status" -eq 0 ]; then
  show "$first"
  exit 0
fi
compile -Wno-error
ended_by_signal "$status"
if [ "$status" -eq 0 ] && warns; then warned; fi
rm -f -- "$object"
if [ "$status" -ne 0 ]; then show "$diagnostics"; else show "$first"; fi
exit "$first_status"
