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
# command's. That build keeps going past a failed step (ninja -k 0), with its output in
# <build folder>/first_build.log, not on the terminal. Each step that failed is then judged by itself:
# a compile that passes again, with the same command and -Wno-error, failed only on warnings (those of a
# compiler that warns where the tree's own does not: a newer GCC, another distribution). When every
# failed step is such a compile, the folder is built again with warnings as warnings (WERROR=OFF,
# output in <build folder>/second_build.log) and the command goes on, naming the warnings met. Any other
# failure (a compile that fails without -Werror too, a link, a custom step) stops at once, without a
# second build, and the output of the steps that stop it is shown. A step that waits on a failed compile
# (in the tree, a target's moc step waits on the libraries it links) is not reached by the first build:
# the second meets it, and stops the same way when it fails. WERROR set by the caller (CI sets ON) is
# kept as it is: its one build, shown as it runs, stops on the first warning.
build_past_warnings() {
  local dir="$1" target="$2"
  shift 2
  local -  # the options below stay in this function
  set +e -o pipefail
  local jobs="${JOBS:-$(nproc)}"
  if [ -n "${WERROR:-}" ]; then
    configure_build "$dir" "$@" || return
    cmake --build "$dir" -j "$jobs" --target "$target"
    return
  fi
  WERROR=ON configure_build "$dir" "$@" || return
  local log="$dir/first_build.log"
  echo "build: $target with warnings as errors first, as the test command builds it (the first build's" \
       "output: $log)"
  build_keeping_going "$dir" "$target" "$log" && return

  local ninja edge rule total=0
  ninja="$(sed -n 's/^CMAKE_MAKE_PROGRAM:[A-Z]*=//p' "$dir/CMakeCache.txt")"
  local compiles=() stops=()
  while IFS= read -r edge; do
    total=$((total + 1))
    # A compile of C or C++ is an edge of one output whose rule CMake names <language>_COMPILER__...
    rule="$("${ninja:-ninja}" -C "$dir" -t query "$edge" 2>/dev/null | sed -n 's/^  input: //p')"
    case "$rule" in
      C_COMPILER__*|CXX_COMPILER__*) compiles+=("$edge") ;;
      *) stops+=("$edge") ;;
    esac
  done < <(failed_edges "$log")
  if [ "$total" -eq 0 ]; then
    echo "build: stopped on an error that is not a warning; the first build's output follows ($log)"
    failed_output "$log"
    return 1
  fi
  if [ "${#stops[@]}" -eq 0 ]; then
    # Each failed compile once more with -Wno-error, as many at a time as the build runs: those that
    # fail again stop the build.
    mapfile -t stops < <(printf '%s\0' "${compiles[@]}" |
      xargs -0 -n 1 -P "$jobs" bash -c 'command="$("$1" -C "$2" -t commands -s "$3")" &&
                                          (cd "$2" && sh -c "$command -Wno-error") >/dev/null 2>&1 ||
                                          printf "%s\n" "$3"' _ "${ninja:-ninja}" "$dir")
  fi
  if [ "${#stops[@]}" -gt 0 ]; then
    echo "build: stopped on an error that is not a warning: ${#stops[@]} of the $total failed steps, whose" \
         "output follows (the first build's output: $log)"
    failed_output "$log" "${stops[@]}"
    return 1
  fi

  local second="$dir/second_build.log"
  echo "build: the first build failed only on warnings that this compiler gives where the tree's own" \
       "does not (failed compiles: ${#compiles[@]}); building again with warnings as warnings" \
       "(WERROR=OFF; its output: $second)"
  WERROR=OFF configure_build "$dir" "$@" || return
  if ! build_keeping_going "$dir" "$target" "$second"; then
    echo "build: the build with warnings as warnings failed too, on an error of a step that the first" \
         "build did not reach (it waited on a compile that warned); the output of its failed steps" \
         "follows (its output: $second)"
    local failed=()
    mapfile -t failed < <(failed_edges "$second")
    failed_output "$second" "${failed[@]}"
    return 1
  fi
  echo "build: built past the warnings of $(compiler_of "$dir"): $(warnings_met "$second")"
}

# build_keeping_going <build folder> <target> <log>: builds the target, past every step that fails
# (-k 0, so that every failed step is known), with the output in <log> only. Ninja's status line is
# "[<finished>/<total>] " and no colour marks its lines, whatever the environment asks, for failed_edges.
build_keeping_going() {
  env -u CLICOLOR_FORCE NINJA_STATUS='[%f/%t] ' \
    cmake --build "$1" -j "${JOBS:-$(nproc)}" --target "$2" -- -k 0 >"$3" 2>&1
}

# failed_edges <log>: the steps that failed in a log of build_keeping_going, each named by its outputs
# as ninja names them after "FAILED: ", one a line.
failed_edges() {
  sed -n 's/^FAILED: \(.*\) $/\1/p' "$1"
}

# failed_output <log> [<edge>...]: the output of those failed steps, as ninja printed it (from "FAILED:"
# to the next step's status line); with no step (ninja stopped before any, or the configure it ran again
# failed), the whole log but the status lines.
failed_output() {
  local log="$1"
  shift
  if [ $# -eq 0 ]; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log"
    return 0
  fi
  printf '%s\n' "$@" | awk '
    FNR == NR { wanted[$0] = 1; next }
    /^FAILED: / { edge = substr($0, 9); sub(/ $/, "", edge); shown = edge in wanted }
    /^\[[0-9]+\/[0-9]+\] / || /^ninja: build stopped/ { shown = 0 }
    shown' - "$log"
}

# warnings_met <log>: the warnings of a build's output, each with how often it was given, most often
# first: a warning by its option ("-Wfloat-equal (224)"), one that no option controls by its text
# without the names it quotes ("unknown escape sequence" (1)).
warnings_met() {
  sed -n 's/^.*: warning: //p' "$1" |
    sed -E 's/^.*\[(-W[^] ]+)\]$/\1/; t; s/'"'"'[^'"'"']*'"'"'|‘[^’]*’//g; s/ +/ /g; s/[ :]+$//; s/.*/"&"/' |
    sort | uniq -c | sort -k1,1nr -k2 |
    awk '{ count = $1; sub(/^ *[0-9]+ /, ""); printf "%s%s (%d)", (NR > 1 ? ", " : ""), $0, count }'
}

# compiler_of <build folder>: the C++ compiler the folder was configured with, and its version.
compiler_of() {
  local compiler
  compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)"
  echo "${compiler:-the compiler} $("${compiler:-c++}" -dumpfullversion 2>/dev/null || true)" | sed 's/ *$//'
}
