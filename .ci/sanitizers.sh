#!/usr/bin/env bash
# Every test once more in a build with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
# (benchmarks left out):
# - RelWithDebInfo at -O1, the level the sanitizers are made for: they report at it what they report at
#   -O2, and it compiles the instrumented code in two thirds of the time;
# - debug information as line tables only (-g1): enough for the sanitizers' stack traces (function, file
#   and line), and it keeps the instrumented test programs small enough that the whole CI run fits the
#   runner's disk (with full -g this folder alone took 6.2 GB);
# - the programs linked at a fixed address (-no-pie): the checks' data of UndefinedBehaviorSanitizer hold
#   about two million pointers (a file name, a type per check) that a position-independent program
#   relocates at every start, a third of the start of every test process;
# - the test cases run in groups of 16, one process a group (FEEDSUITE_TEST_GROUP): an instrumented
#   process's start and its first window cost more than most cases (with a process per case the tests
#   took close to three times the processor time), and the groups show besides that no case leaves
#   behind what another stumbles on. A failing case fails its group and is named in the group's output,
#   as a group whose report of its run (GoogleTest's) does not name each case it lists does, whatever
#   the cases print; a group whose cases all skipped shows as skipped (a failing one never does), a test
#   program that lists no case fails as <program>[no-cases], and the
#   cases skipped are listed at the end;
# - the tests of the build's own tools (label "tools": the warnings gate, the printers' refusal, the
#   batches, the test groups, the run command, the libraries' own copies, the rule of removal's roads) are left out:
#   they configure or compile scratch projects with the plain compiler, or read the build folder, and run no
#   instrumented program; the test command, which CI runs too, runs them.
# Leak detection is on (when a group's process ends); undefined behaviour and every sanitizer report end
# the process with a failure, so the group fails. Arguments go to ctest; JOBS as in test.sh. With
# --build-only it builds and runs nothing (CI builds beside the test command, then runs the tests:
# ../.ci/run).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
. scripts/build_env.sh
export BUILD_DIR="${SANITIZER_BUILD_DIR:-$here/build-asan}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The flags stay in the build folder's cache, which test.sh configures again without touching them.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEEDSUITE_BUILD_BENCH=OFF \
      -DFEEDSUITE_TEST_GROUP=16 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -no-pie" >/dev/null
if [ "${1:-}" = "--build-only" ]; then
  exec cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
fi
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/.ci/lsan_libraries.supp:print_suppressions=0"
# The instrumented code makes GCC warn where plain code does not (-Warray-bounds on Qt's inline reads of
# a QByteArray's bytes at an offset), so warnings are not errors here: the test command's own build,
# which CI runs first, is where every warning fails.
# The groups name the cases they skipped (no netlib data, no pdftotext, no second file system...) in one
# file, printed at the end: a skipped case is not a passed one.
skip_log="$BUILD_DIR/skipped-cases.txt"
rm -f "$skip_log"
status=0
WERROR=OFF bash scripts/test.sh -LE '^tools$' "$@" || status=$?
if [ -s "$skip_log" ]; then
  echo "sanitizers: $(wc -l <"$skip_log") cases skipped:"
  sort "$skip_log" | sed 's/^/  /'
else
  echo "sanitizers: no case skipped"
fi
exit "$status"
