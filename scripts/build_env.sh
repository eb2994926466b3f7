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
