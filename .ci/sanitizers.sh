#!/usr/bin/env bash
# Every test once more in a build with AddressSanitizer and UndefinedBehaviorSanitizer (RelWithDebInfo,
# benchmarks left out), in build-asan/. Its debug information is line tables only (-g1): enough for the
# sanitizers' stack traces (function, file and line), and it keeps the instrumented test programs small
# enough that the whole CI run fits the runner's disk (with full -g this folder alone took 6.2 GB). Leak detection is on; undefined behaviour and every sanitizer
# report end the process with a failure, so the case fails. Arguments go to ctest; JOBS as in test.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
. scripts/build_env.sh
export BUILD_DIR="${SANITIZER_BUILD_DIR:-$here/build-asan}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The flags stay in the build folder's cache, which test.sh configures again without touching them.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEEDSUITE_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/.ci/lsan_libraries.supp:print_suppressions=0"
# The instrumented code makes GCC warn where plain code does not (-Warray-bounds on Qt's inline reads of
# a QByteArray's bytes at an offset), so warnings are not errors here: the test command's own build,
# which CI runs first, is where every warning fails.
WERROR=OFF bash scripts/test.sh "$@"
