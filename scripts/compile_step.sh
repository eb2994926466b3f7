#!/usr/bin/env bash
# compile_step.sh <compiler> <argument>...: one compile of the run and package commands' build
# (build_past_warnings of build_env.sh), which ccache runs as its prefix command while that build sets
# CCACHE_DISABLE: the compile line is the test command's, warnings as errors, and ninja keeps its hash.
#
# The compile runs through ccache as the test command's does (same key: a unit that passes is stored
# for every later build, in any folder). When it fails, is no interrupt and its line holds -Werror, it
# runs once more, right away and without the cache, with -Wno-error appended. It failed only on
# warnings when that second compile passes and its diagnostics hold a warning: its output goes to a
# file of $FEEDSUITE_WARNED_DIR (the object's path, then the diagnostics) and not to ninja, the object
# is kept, with its time set to 1970 so that the next build of any command compiles it again (ninja
# rebuilds an output older than its inputs), and the step passes. Nothing of such a compile enters the
# cache, so the test command and CI, which compile without this prefix, meet the warning as an error.
# Any other failure fails the step with the compiler's own output (the second compile's when it failed
# too: it names the real errors as errors and the warnings as warnings), its object removed. A compile
# that fails and then passes with no warning (a header that a step of the build was still writing)
# fails the step.
#
# Reads FEEDSUITE_CCACHE (the ccache of the build's compile lines), FEEDSUITE_WARNED_DIR and the
# caller's CCACHE_PREFIX and CCACHE_DISABLE, saved in FEEDSUITE_CALLER_CCACHE_PREFIX and
# FEEDSUITE_CALLER_CCACHE_DISABLE (empty: unset): the compiles themselves run as the caller set them
# (through distcc, say).
set -u
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

ccache="${FEEDSUITE_CCACHE:?}"
record="${FEEDSUITE_WARNED_DIR:?}"
for name in CCACHE_PREFIX CCACHE_DISABLE; do
  saved="FEEDSUITE_CALLER_$name"
  if [ -n "${!saved:-}" ]; then export "$name=${!saved}"; else unset "$name"; fi
done
read -r -a prefix <<<"${CCACHE_PREFIX:-}"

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

first="$(mktemp "$record/.first.XXXXXX")" || exit 1
second="$first.again"
trap 'rm -f "$first" "$second"' EXIT

"$ccache" "$@" 2>"$first"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -gt 128 ] || [ "$werror" = 0 ] || [ -z "$object" ]; then
  cat "$first" >&2
  exit "$status"
fi

"${prefix[@]}" "$@" -Wno-error 2>"$second"
again=$?
if [ "$again" -eq 0 ] && sed 's/\x1b\[[0-9;]*[mK]//g' "$second" | grep -q ': warning: '; then
  warned="$(mktemp "$record/warned.XXXXXX")" || exit 1
  { printf '%s\n' "$object"; cat "$second"; } >"$warned"
  touch -c -d @1 -- "$object"
  exit 0
fi
rm -f -- "$object"
if [ "$again" -gt 128 ]; then
  cat "$first" >&2
  exit "$again"
fi
if [ "$again" -ne 0 ]; then cat "$second" >&2; else cat "$first" >&2; fi
exit "$status"
