#!/usr/bin/env bash
# ninja_failed_code.sh <ninja argument>...: the ninja of $REAL_NINJA, printing a step that failed as ninja
# 1.13 and later do, "FAILED: [code=1] <outputs>", for build_past_warnings_test.cmake.
set -o pipefail
"$REAL_NINJA" "$@" | sed -u 's/^\(\x1b\[[0-9;]*m\)\{0,1\}FAILED: \(\x1b\[[0-9;]*m\)\{0,1\}/&[code=1] /'
