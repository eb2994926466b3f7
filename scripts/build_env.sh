# Sourced by the scripts that build (run.sh, test.sh, package.sh, ../.ci/sanitizers.sh), with $here set to
# the top of the tree.
#
# The compiler cache (ccache, CMake's compiler launcher where it is installed) keys a compile on what it
# reads, not on the folder the tree lies in: paths below the tree are taken relative to it and the
# compile's folder does not enter the key (no compile line of the tree names a folder: see
# feedsuite_build_paths in cmake/FeedSuite.cmake). A clone of the tree in another folder, as CI makes,
# takes from the cache every unit a build of the same sources compiled before. A value set in the
# environment is kept.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# configure_build <build folder> [<cmake option>...]: the one configuration of the build folder that the
# run command, the test command and the package command share, so that each builds only what another has
# not built yet. Warnings are errors (WERROR=OFF turns that off, as the sanitizer build does); BUILD_TYPE
# (default RelWithDebInfo) as in test.sh.
configure_build() {
  local dir="$1"
  shift
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DFEEDSUITE_WERROR="${WERROR:-ON}" "$@" >/dev/null
}

# build_past_warnings <build folder> <target> [<cmake option>...]: configures the build folder as
# configure_build does and builds the target, for the commands a user runs to get the program (run.sh,
# package.sh). Warnings are errors first, as in the test command, so that the folder stays the test
# command's; when that build stops only because the compiler warned where the tree's own compiler does
# not (a newer GCC, another distribution), it is built again with warnings as warnings and the command
# goes on, saying which warnings it met. WERROR set by the caller (CI sets ON) is kept as it is: no
# second build.
build_past_warnings() {
  local dir="$1" target="$2"
  shift 2
  local -  # the options below stay in this function
  set -o pipefail
  if [ -n "${WERROR:-}" ]; then
    configure_build "$dir" "$@"
    cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "$target"
    return
  fi
  local log status=0
  log="$(mktemp)"
  WERROR=ON configure_build "$dir" "$@"
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "$target" 2>&1 | tee "$log" || status=$?
  if [ "$status" -eq 0 ]; then
    rm -f "$log"
    return
  fi
  # Only when every error is a warning made one (GCC: "[-Werror=float-equal]", Clang: "[-Werror,
  # -Wfloat-equal]"): another error would stop the second build too.
  if ! grep -qE -- '\[-Werror[=,]' "$log" || grep -E -- '(^|: )error: ' "$log" | grep -qvE -- '\[-Werror[=,]'; then
    rm -f "$log"
    return "$status"
  fi
  echo "build: this compiler warns where the tree's own compiler does not, and warnings are errors in the" \
       "test command; building again with warnings as warnings (WERROR=OFF)"
  status=0
  WERROR=OFF configure_build "$dir" "$@"
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "$target" 2>&1 | tee "$log" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "build: built past the warnings of $(compiler_of "$dir"):" \
         "$(grep -oE -- '\[-W[A-Za-z0-9=+-]+\]' "$log" | tr -d '[]' | sort | uniq -c | sort -rn |
            awk '{ printf "%s%s (%d)", (NR > 1 ? ", " : ""), $2, $1 }')"
  fi
  rm -f "$log"
  return "$status"
}

# compiler_of <build folder>: the C++ compiler the folder was configured with, and its version.
compiler_of() {
  local compiler
  compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)"
  echo "${compiler:-the compiler} $("${compiler:-c++}" -dumpfullversion 2>/dev/null || true)" | sed 's/ *$//'
}
