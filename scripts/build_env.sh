# Sourced by the scripts that build (run.sh, test.sh, package.sh, ../.ci/sanitizers.sh), with $here set to
# the top of the tree.
#
# The compiler cache (ccache, CMake's compiler launcher where it is installed) keys a compile on what it
# reads, not on the folder the tree lies in: paths below the tree are taken relative to it and the
# compile's folder does not enter the key (no compile line of the tree names a folder: see
# feedsuite_build_paths in cmake/FeedSuite.cmake). A clone of the tree in another folder, as CI makes,
# takes from the cache every unit a build of the same sources compiled before, but the small ones that
# feedsuite_build_paths writes with the clone's own folders. A unit that takes a
# precompiled header (cmake/FeedSuite.cmake) is kept too: ccache keys it on the header's compiled bytes,
# and is told (sloppiness pch_defines,time_macros) that it need not see the definitions and time macros
# inside them, without which it compiles every such unit uncached. On a miss ccache reads what a unit
# included from the compiler's own dependency file (depend mode, from the -MD of every compile line)
# instead of running the preprocessor once more, and it keeps the hashes of the files it read by their
# inode (inode cache): the precompiled headers, of 150 to 250 MB, are hashed once, not at every unit.
# Measured on the libraries platform and core (35 units, one job): 505 s of processor time from an empty
# cache and 47 s from a full one with the two, 560 s and 160 s without. A value set in the environment
# is kept.
#
# The run and package commands' build (build_past_warnings) goes past a warning that the tree's own
# compiler does not give (a newer compiler's, another distribution's), in one build, and decides it from
# facts its tools keep, never from the words of a log:
#  - the folder is configured as the test command configures it, warnings as errors, and ninja builds
#    it with the compile lines of build.ninja unchanged (so the test command finds them built);
#  - a unit the cache holds under the test command's key comes from it as the test command's would (the
#    compile lines' ccache, read-only here: CCACHE_READONLY); every other compile runs through
#    compile_step.sh, which that ccache runs as its prefix command, and which runs the compile through
#    ccache as the test command would, storing what passes. A compile that fails with -Werror is compiled
#    again at once with -Wno-error, under a key of the cache of its own; only when that passes and its
#    diagnostics hold a warning did it fail on warnings alone: the step then passes with that object,
#    recorded in the build folder's warned/ and noted in warned-before/, and the test command's key of
#    the cache never holds it. Every other configure of the folder (the test command's, CI's, WERROR's)
#    dates such an object 1970 (warned_again), so that the build after it compiles the unit again and
#    stops on its warnings; the next build of the run or package command leaves it as it stands (it
#    links nothing again) and names its warnings from the note, or, where it was dated or its sources
#    changed, compiles it with -Wno-error first, from the cache. The
#    judgement is the compile's own exit status, taken where it runs: no "FAILED:" line of ninja is read,
#    whatever form a ninja version gives it; a compile ended by a signal (its compiler proper's too, which
#    the driver tells only in words: compile_note.sh) is told in one line of its own;
#  - whether the build passed is ninja's exit status; a real error (a compile, a link, a custom step)
#    stops it as it stops any ninja build, with the failed steps' output shown as ninja prints it, and
#    no step runs twice but a failed compile's one retry;
#  - the build runs in a process group of its own (in_own_group): an interrupt ends it and the command;
#  - the terminal shows ninja's count of steps and the step it finished last, in place on a terminal and
#    every few seconds otherwise; all of the build's output goes to the build folder's build.log, which
#    an interrupt keeps as build.interrupted.log for the next build to name.
# Where the compiles do not go through ccache, a warning stops the build as it stops the test command's.
#
# Every step of the commands that starts processes of its own (the configure, the build, the install,
# the tests, the package) runs through in_own_group: an interrupt of the command (SIGINT from the
# terminal, SIGTERM, SIGHUP), wherever it comes from, reaches every process of that step, and the command
# ends by the same signal once they have ended, starting nothing after them. A command started with
# SIGINT ignored (a background job of a script), whose shell could not catch it, starts itself once more
# with SIGINT as it is by default (interruptible).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-1}"
# The folder of these scripts, where build_past_warnings finds compile_step.sh.
build_env_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# configure_build <build folder> [<cmake option>...]: the one configuration of the build folder that the
# run command, the test command and the package command share, so that each builds only what another has
# not built yet. Warnings are errors (WERROR=OFF turns that off, as the sanitizer build does); BUILD_TYPE
# (default RelWithDebInfo) as in test.sh.
configure_build() {
  local dir="$1"
  shift
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DFEEDSUITE_WERROR="${WERROR:-ON}" "$@" >/dev/null || return
  [ -n "${FEEDSUITE_KEEP_WARNED:-}" ] || warned_again "$dir"
}

# warned_again <build folder>: dates 1970 the object of every unit that the run or package command built
# past its warnings (noted in the folder's warned-before/, the object's path below the folder and
# .warned), so that the build after this configure compiles it again and, warnings as errors, stops on
# them. Only the run and package commands' own build past the warnings leaves the objects as they are
# (FEEDSUITE_KEEP_WARNED), so that a second run links nothing again.
warned_again() {
  local notes="$1/warned-before" note
  [ -d "$notes" ] || return 0
  while IFS= read -r -d '' note; do
    note="${note#"$notes"/}"
    touch -c -d @1 -- "$1/${note%.warned}"
  done < <(find "$notes" -name '*.warned' -type f -print0)
}

# warned_notes <build folder>: the notes of warned-before/ whose units are still those that warned (the
# object there and not compiled since the note was written), one path a line; removes the others.
warned_notes() {
  local notes="$1/warned-before" note object
  [ -d "$notes" ] || return 0
  while IFS= read -r -d '' note; do
    object="$1/${note#"$notes"/}"
    object="${object%.warned}"
    if [ -e "$object" ] && ! [ "$object" -nt "$note" ]; then
      echo "$note"
    else
      rm -f -- "$note"
    fi
  done < <(find "$notes" -name '*.warned' -type f -print0) | sort
}

# interruptible <argument>...: called by a command's script before anything else with its arguments.
# When the script was started with SIGINT ignored (bash ignores it in a background job of a
# non-interactive script, and a shell cannot catch a signal ignored at its start), starts the script once
# more in its place with SIGINT as it is by default, so that an interrupt reaches it.
interruptible() {
  [ "$(trap -p INT)" = "trap -- '' SIGINT" ] || return 0
  exec env --default-signal=INT bash "$(readlink -f "$0")" "$@"
}

# shown_path <path>: the path as a user reads it, relative to the folder the command runs in where it
# lies below it.
shown_path() {
  case "$1" in
    "$PWD"/*) echo "${1#"$PWD"/}" ;;
    *) echo "$1" ;;
  esac
}

# build_past_warnings <build folder> <target> <what it builds, in a user's words> [<cmake option>...]:
# configures the build folder as configure_build does and builds the target, for the commands a user runs
# to get the program (run.sh, package.sh), past a warning that the tree's own compiler does not give, as
# the header above says; the last line names the warnings met, with how often each was given. The
# compiles that warned are compiled again by the next build, of whichever command: the test command
# stops on their warnings. WERROR set by the caller (CI sets ON) is kept as it is: its one build stops on
# the first warning.
build_past_warnings() {
  local dir="$1" target="$2" what="$3"
  shift 3
  local -  # the options below stay in this function
  set +e -o pipefail
  local log="$dir/build.log" ccache=""
  local kept="$dir/build.interrupted.log" earlier=""
  [ ! -e "$kept" ] || earlier="; the interrupted build's output is kept in $(shown_path "$kept")"
  if [ -n "${WERROR:-}" ]; then
    in_own_group configure configure_build "$dir" "$@" || return
    echo "build: $what, warnings as errors (WERROR=$WERROR); all of its output goes to $(shown_path "$log")$earlier"
  else
    WERROR=ON FEEDSUITE_KEEP_WARNED=1 in_own_group configure configure_build "$dir" "$@" || return
    # The ccache of the compile lines, the first word of one
    local ninja
    ninja="$(sed -n 's/^CMAKE_MAKE_PROGRAM:[A-Z]*=//p' "$dir/CMakeCache.txt")"
    ccache="$("${ninja:-ninja}" -C "$dir" -t commands "$target" 2>/dev/null |
              awk '{ n = split($1, part, "/") } part[n] == "ccache" { print $1; exit }')"
    if [ -n "$ccache" ]; then
      echo "build: $what; all of its output goes to $(shown_path "$log")$earlier"
    else
      echo "build: $what; its compiles do not go through ccache, so a warning stops it as it stops the" \
           "test command; all of its output goes to $(shown_path "$log")$earlier"
    fi
  fi
  if [ -z "$ccache" ]; then
    build_in_view "$dir" "$target" "$log" || { stopped_on_error "$log" $?; return; }
    rm -f "$kept"
    return
  fi

  local scripts="$build_env_scripts" link_dir="" wrap=""
  case "$scripts" in
    *[[:space:],]*)  # ccache splits its prefix command at white space, GCC's -wrapper at commas
      link_dir="$(mktemp -d)" && ln -s "$scripts/compile_step.sh" "$scripts/compile_note.sh" "$link_dir" &&
        scripts="$link_dir" ;;
  esac
  # The compiler driver's programs run through compile_note.sh, which tells a compile whose compiler proper
  # a signal ended (its header); not through a prefix of the caller's, which may run it elsewhere.
  if [ -z "${CCACHE_PREFIX:-}" ] && [[ $scripts != *,* ]] && drives_through_wrapper "$dir"; then
    wrap=1
  fi
  local warned_dir
  warned_dir="$(cd "$dir" && pwd)/warned"  # read in the folder of each compile
  rm -rf "$warned_dir"
  mkdir -p "$warned_dir"
  local status=0
  FEEDSUITE_CCACHE="$ccache" FEEDSUITE_WARNED_DIR="$warned_dir" FEEDSUITE_WARNED_BEFORE="$warned_dir-before" \
    FEEDSUITE_CALLER_CCACHE_PREFIX="${CCACHE_PREFIX:-}" FEEDSUITE_CALLER_CCACHE_DISABLE="${CCACHE_DISABLE:-}" \
    FEEDSUITE_CALLER_CCACHE_READONLY="${CCACHE_READONLY:-}" FEEDSUITE_COMPILE_NOTE="$scripts/compile_note.sh" \
    FEEDSUITE_WRAP_PROGRAMS="$wrap" CCACHE_PREFIX="$scripts/compile_step.sh" CCACHE_READONLY=1 \
    build_in_view "$dir" "$target" "$log" || status=$?
  [ -z "$link_dir" ] || rm -rf "$link_dir"
  local warned=() file
  mapfile -t warned < <(find "$warned_dir" -name 'warned.*' -type f | sort)
  for file in "${warned[@]}"; do
    printf '\n%s: compiled again without -Werror, which it failed on:\n' "$(head -n 1 "$file")"
    tail -n +2 "$file"
  done >>"$log"
  [ "$status" -eq 0 ] || { stopped_on_error "$log" "$status"; return; }
  rm -f "$kept"
  # Every unit built past its warnings, in this build or an earlier one whose object stands as it made it.
  mapfile -t warned < <(warned_notes "$dir")
  if [ "${#warned[@]}" -gt 0 ]; then
    local units="${#warned[@]} units"
    [ "${#warned[@]}" -ne 1 ] || units="1 unit"
    echo "build: built past warnings of $(compiler_of "$dir") in $units (the test command stops on them):" \
         "$(warnings_met "${warned[@]}")"
  fi
}

# stopped_on_error <log> <status>: says that an error stopped the build, and returns the build's status.
stopped_on_error() {
  echo "build: stopped on an error, whose output is above (all of the build's output: $(shown_path "$1"))"
  return "$2"
}

# in_own_group <step> <command> [<argument>...]: runs the command (a function too) in a process group of
# its own, its input /dev/null, and returns its status. An interrupt of this shell (SIGINT, SIGTERM,
# SIGHUP), wherever it comes from, goes on to that group; once the group has ended (ninja stops its steps
# first; after 10 seconds the group is killed) this shell says so in a line of its own, "<step>:
# interrupted (SIG...)", and ends by the same signal, so that nothing starts after it and a caller sees
# the interrupt. With $interrupt_keeps set (a log, <name>.log), that file is first kept as
# <name>.interrupted.log.
in_own_group() {
  local step="$1"
  shift
  local signal="" status=0 pid saved mark
  saved="$(trap -p INT TERM HUP)"
  # Made before the group is sent the interrupt: a process of it that forked while the signal came (and
  # so may not have met it) looks for it before it starts a compile (compile_step.sh).
  mark="$(mktemp -u "${TMPDIR:-/tmp}/feedsuite-interrupted.XXXXXX")"
  trap 'signal=INT' INT
  trap 'signal=TERM' TERM
  trap 'signal=HUP' HUP
  set -m
  FEEDSUITE_INTERRUPTED="$mark" "$@" </dev/null &
  pid=$!
  set +m
  wait "$pid" || status=$?
  if [ -n "$signal" ]; then
    (set -C && : >"$mark") 2>/dev/null || true  # made anew, never through a link or over a file
    kill -s "$signal" -- "-$pid" 2>/dev/null || true
    local waited=0 killed=""
    while kill -0 -- "-$pid" 2>/dev/null; do
      if [ "$waited" -ge 100 ]; then
        kill -s KILL -- "-$pid" 2>/dev/null || true
        killed="; what did not stop within 10 s was killed"
        break
      fi
      sleep 0.1
      waited=$((waited + 1))
    done
    wait "$pid" 2>/dev/null || true
    local kept=""
    if [ -n "${interrupt_keeps:-}" ] && [ -e "$interrupt_keeps" ]; then
      mv -f -- "$interrupt_keeps" "${interrupt_keeps%.log}.interrupted.log" &&
        kept="; its output so far is kept in $(shown_path "${interrupt_keeps%.log}.interrupted.log")"
    fi
    rm -f -- "$mark"
    [ ! -t 2 ] || printf '\r\e[K' >&2  # the terminal's "^C"
    echo "$step: interrupted (SIG$signal); nothing runs after it$killed$kept" >&2
    trap - INT TERM HUP
    kill -s "$signal" "$$"
    exit $((128 + $(kill -l "$signal")))
  fi
  trap - INT TERM HUP
  eval "$saved"
  return "$status"
}

# build_in_view <build folder> <target> <log>: builds the target in a process group of its own
# (in_own_group), with ninja's progress on the terminal (show_progress) and all of its output in <log>,
# kept as build.interrupted.log beside it when the build is interrupted.
build_in_view() {
  interrupt_keeps="$3" in_own_group build build_to_view "$@"
}

# build_to_view <build folder> <target> <log>: the build of build_in_view, its status ninja's.
build_to_view() {
  set -o pipefail
  env -u CLICOLOR_FORCE NINJA_STATUS=$'\x1f''[%f/%t] ' \
    cmake --build "$1" -j "${JOBS:-$(nproc)}" --target "$2" 2>&1 | show_progress "$3"
}

# show_progress <log>: reads a ninja build's output, whose status lines start with the character 0x1f
# (NINJA_STATUS of build_to_view), and writes all of it to <log>. On a terminal the last status line
# ("[<steps done>/<steps>] <step>") stands in one line updated in place, with the time the build has
# taken, redrawn every second; elsewhere it is printed every 5 seconds when it changed and every 30
# seconds when not. Every other line (the output of a step that failed, or of one that printed something)
# is shown as it comes. A build that ends on such a line ("ninja: build stopped: ...") ends the view with
# it: the status line is not drawn after it, as if the build went on. Interrupts are left to the build,
# whose end ends this.
show_progress() {
  local log="$1" line partial="" status="" shown="" tty=0 width=80 started=$SECONDS printed_at=$SECONDS
  local marker=$'\x1f' read_status ended=0 last_output=0
  trap '' INT TERM HUP
  if [ -t 1 ]; then
    tty=1
    exec 3>&1
    width="$(stty size <&3 2>/dev/null | awk '{ print $2 }')"
    exec 3>&-
    [ -n "$width" ] && [ "$width" -gt 20 ] || width=80
  fi
  exec 3>"$log"
  while [ "$ended" = 0 ]; do
    IFS= read -r -t 1 line
    read_status=$?
    if [ "$read_status" -gt 128 ]; then
      partial+="$line"
    else
      line="$partial$line"
      partial=""
      [ "$read_status" -eq 0 ] || ended=1
      if [ "${line:0:1}" = "$marker" ]; then
        status="${line:1}"
        last_output=0
        printf '%s\n' "$status" >&3
      elif [ "$read_status" -eq 0 ] || [ -n "$line" ]; then
        last_output=1
        printf '%s\n' "$line" >&3
        if [ "$tty" = 1 ]; then
          printf '\r\e[K%s\n' "$line"
          shown=""
        else
          # after the status line of its step
          [ "$shown" = "$status" ] || printf '%s\n' "$(status_with_time)"
          printf '%s\n' "$line"
          shown="$status"
          printed_at=$SECONDS
        fi
      fi
    fi
    [ -n "$status" ] || continue
    if [ "$tty" = 1 ]; then
      if [ "$ended" = 1 ] && [ "$last_output" = 1 ]; then
        printf '\r\e[K'  # the status line drawn after the build's last line
      else
        line="$(status_with_time)"
        printf '\r\e[K%s' "${line:0:width-1}"
        [ "$ended" = 0 ] || printf '\n'
      fi
      shown="$status"
    elif [ "$ended" = 1 ] && [ "$last_output" = 1 ]; then
      :
    elif { [ "$ended" = 1 ] && [ "$shown" != "$status" ]; } || [ -z "$shown" ] ||
         [ $((SECONDS - printed_at)) -ge 30 ] || { [ "$shown" != "$status" ] && [ $((SECONDS - printed_at)) -ge 5 ]; }; then
      printf '%s\n' "$(status_with_time)"
      shown="$status"
      printed_at=$SECONDS
    fi
  done
  exec 3>&-
}

# status_with_time: the status line of show_progress with the time the build has taken.
status_with_time() {
  local elapsed=$((SECONDS - started))
  printf '%s (%dm %02ds)' "$status" $((elapsed / 60)) $((elapsed % 60))
}

# warnings_met <file>...: the warnings of compiler output, each with how often it was given, most often
# first: a warning by its option ("-Wfloat-equal (224)"), one that no option controls by its text
# without the names it quotes ("unknown escape sequence" (1)).
warnings_met() {
  sed 's/\x1b\[[0-9;]*[mK]//g' "$@" | sed -n 's/^.*: warning: //p' |
    sed -E 's/^.*\[(-W[^] ]+)\]$/\1/; t; s/'"'"'[^'"'"']*'"'"'|‘[^’]*’//g; s/ +/ /g; s/[ :]+$//; s/.*/"&"/' |
    sort | uniq -c | sort -k1,1nr -k2 |
    awk '{ count = $1; sub(/^ *[0-9]+ /, ""); printf "%s%s (%d)", (NR > 1 ? ", " : ""), $0, count }'
}

# configured_compiler <build folder>: the C++ compiler the folder was configured with ("" when unknown).
configured_compiler() {
  sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null
}

# compiler_of <build folder>: the C++ compiler the folder was configured with, and its version.
compiler_of() {
  local compiler
  compiler="$(configured_compiler "$1")"
  echo "${compiler:-the compiler} $("${compiler:-c++}" -dumpfullversion 2>/dev/null || true)" | sed 's/ *$//'
}

# drives_through_wrapper <build folder>: whether the folder's compiler is a driver that runs the programs
# it starts through the one its option -wrapper names (GCC's: the compiler proper, the assembler), as its
# exit statuses tell: a preprocessing of nothing passes through true and fails through false.
drives_through_wrapper() {
  local compiler yes no
  compiler="$(configured_compiler "$1")" yes="$(type -P true)" no="$(type -P false)"
  [ -n "$compiler" ] && [ -n "$yes" ] && [ -n "$no" ] &&
    "$compiler" -wrapper "$yes" -E -x c++ /dev/null >/dev/null 2>&1 &&
    ! "$compiler" -wrapper "$no" -E -x c++ /dev/null >/dev/null 2>&1
}
