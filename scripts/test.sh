#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test. Exit code non-zero on any failure.
# Arguments go to ctest; JOBS sets the parallel build and test jobs (default: all processors). An
# interrupt stops the step that runs and every process it started (in_own_group, build_env.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/scripts/build_env.sh"
interruptible "$@"
cd "$here"
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-$here/build}"
JOBS="${JOBS:-$(nproc)}"
# Warnings are errors here: the tests' build is where a new one must not pass unseen. WERROR=OFF is for
# the sanitizer build only (.ci/sanitizers.sh). The run command configures the same folder alike.
in_own_group configure configure_build "$BUILD_DIR"
in_own_group build cmake --build "$BUILD_DIR" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
in_own_group tests ctest --output-on-failure -j "$JOBS" "$@"
