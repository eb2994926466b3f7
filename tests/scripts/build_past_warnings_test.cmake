# cmake -DTREE=<source tree> -DWORK_DIR=<scratch folder> -DPART=<ninja, ninja_1.13 or launcher>
#       -P build_past_warnings_test.cmake
#
# The build of the commands a user runs to get the program (build_past_warnings, scripts/build_env.sh) on
# a scratch project (warning_project/), with a compiler that warns where the tree's does not
# (-Wfloat-equal added through CXXFLAGS, as a newer compiler would warn), each row under ninja as it is
# and under ninja_failed_code.sh, which prints a failed step as ninja 1.13 does. Every compile goes
# through test_prefix.sh, which logs it (start, end and exit status), fails flaky.cpp's first compile,
# holds held.cpp's and kills killed.cpp's. The table:
#  - built past: the build goes on past that warning, past one that no option controls and past a
#    thousand, whose diagnostics fill a pipe, in one pass (no compile but the one that warned runs
#    twice), names them and shows none of the compiler's output nor a message of its own scripts; the
#    same build once more takes what warned from the cache (the compiler does not run); the folder stays
#    the test command's, whose build then compiles the source that warned (and no other) and stops on
#    its warning;
#  - stopped: with WERROR=ON (CI) on the warning; on a source that does not compile, a missing header, a
#    custom step that fails, a link that fails, a custom step after the compile that warned, a compile
#    that fails once and passes when run again without a warning, a compile killed by a signal, a compile
#    whose compiler proper (cc1plus) is killed by its process id as the out-of-memory killer ends it
#    (build_row.sh; the caller gives no prefix command then): each after its step really ran, in one
#    pass, with that step's own output (for a killed compile, a line that says so and what to try, and
#    no second compile) and a line that says so, and beside it no word of the warning of another
#    compiler;
#  - interrupted: SIGINT to the command's process group (also where the command started with SIGINT
#    ignored, and as a Ctrl-C typed on its terminal), SIGTERM or SIGHUP to its process alone while a
#    compile is held, after the terminal showed ninja's progress: the command ends at once by that
#    signal, with the interrupt's line last, on a line of its own, and no status line after ninja's
#    last; no compile starts after it, nothing after the build runs, no process of the build is left,
#    the interrupted build's output is kept, and the next build names it and passes;
#  - on a terminal: the progress stands in one line redrawn in place while a compile is held;
#  - a launcher given to the tree's configure is refused.
# PART names the rows to run: those of one form of ninja (ninja, ninja_1.13), or the launcher's.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/warning_project/ DESTINATION ${WORK_DIR}/source)
find_program(REAL_NINJA ninja REQUIRED)
set(prefix_log "${WORK_DIR}/compiles.log")

# run(<folder> <how> <WERROR or ""> <bash commands>): runs the commands after sourcing build_env.sh, in
# the environment of a user whose compiler warns of float-equal, through build_row.sh <how>; sets rc,
# out (the text shown), held (the text shown while a compile was held) and compiles (the lines of
# test_prefix.sh's log, each a list item).
macro(run folder how werror commands)
  set(env_werror "--unset=WERROR")
  if(NOT "${werror}" STREQUAL "")
    set(env_werror "WERROR=${werror}")
  endif()
  file(WRITE "${prefix_log}" "")
  set(caller_prefix "CCACHE_PREFIX=${WORK_DIR}/source/test_prefix.sh")
  if("${how}" STREQUAL "proper-killed")
    set(caller_prefix "--unset=CCACHE_PREFIX")
  endif()
  # A script of its own, as a command of the tree is: it starts itself again where SIGINT was ignored.
  file(WRITE "${folder}.command.sh"
       "here='${WORK_DIR}/source' && . '${TREE}/scripts/build_env.sh' && interruptible \"$@\" && ${commands}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_werror} --unset=CCACHE_DISABLE CXXFLAGS=-Wfloat-equal
                          JOBS=2 CCACHE_DIR=${folder}.cache ${caller_prefix}
                          PREFIX_LOG=${prefix_log} REAL_NINJA=${REAL_NINJA}
                          bash ${CMAKE_CURRENT_LIST_DIR}/build_row.sh ${folder} ${how} bash ${folder}.command.sh
                  TIMEOUT 600)
  file(READ "${folder}/rc" rc)
  string(STRIP "${rc}" rc)
  file(READ "${folder}/out" out)
  set(held "")
  if(EXISTS "${folder}/out_held")
    file(READ "${folder}/out_held" held)
  endif()
  # fail() is a macro, which reads its text again as CMake code: a backslash of the compiler's output
  # ('\q') stays one.
  string(REPLACE "\\" "\\\\" out "${out}")
  file(STRINGS "${prefix_log}" compiles)
endmacro()

# build(<folder> <how> <WERROR or ""> <EXTRA>): build_past_warnings of the scratch project with that EXTRA
# in <folder>, named relative to WORK_DIR as a user may name it, then a command that writes
# <folder>/after (a caller that goes on after it); rc is the status of build_past_warnings.
macro(build folder how werror extra)
  file(RELATIVE_PATH relative "${WORK_DIR}" "${folder}")
  run("${folder}" ${how} "${werror}"
      "cd '${WORK_DIR}' && build_past_warnings '${relative}' all 'the scratch library' -DEXTRA=${extra} ${ninja_option}; status=$?; touch '${folder}/after'; exit $status")
endmacro()

# last_line(<variable>): the last line of out.
macro(last_line variable)
  string(STRIP "${out}" ${variable})
  string(REGEX REPLACE ".*\n" "" ${variable} "${${variable}}")
endmacro()

# once_each(<row>): no compile ran more often than once with the test command's line and, for a compile
# that failed, once more with -Wno-error; clean.cpp, which never fails, and killed.cpp, which a signal
# ends, ran once.
macro(once_each row)
  set(started "")
  foreach(line IN LISTS compiles)
    if(line MATCHES "^start ([^ ]+) ")
      list(APPEND started "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(source IN ITEMS compares.cpp clean.cpp broken.cpp missing_header.cpp flaky.cpp held.cpp many_warnings.cpp
                          killed.cpp)
    set(count 0)
    foreach(name IN LISTS started)
      if(name STREQUAL source)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(count GREATER 2 OR (source MATCHES "^(clean|killed)\\.cpp$" AND count GREATER 1))
      fail("${row}: ${source} was compiled ${count} times in one build:\n${compiles}")
    endif()
  endforeach()
endmacro()

# werror_of(<folder>): werror is FEEDSUITE_WERROR of the folder's cache.
macro(werror_of folder)
  file(STRINGS "${folder}/CMakeCache.txt" werror REGEX "^FEEDSUITE_WERROR:")
endmacro()

if(NOT PART MATCHES "^(ninja|ninja_1\\.13|launcher)$")
  message(FATAL_ERROR "PART=${PART}: ninja, ninja_1.13 or launcher")
endif()
set(forms "${PART}")
if(PART STREQUAL "launcher")
  set(forms "")
endif()
foreach(form IN LISTS forms)
  set(ninja_option "")
  if(form STREQUAL "ninja_1.13")
    set(ninja_option "-DCMAKE_MAKE_PROGRAM=${CMAKE_CURRENT_LIST_DIR}/ninja_failed_code.sh")
  endif()

  # Built past the warnings: "<case>#<EXTRA>#<each warning the last line names, with its count>&..." (Clang
  # gives the warning without an option of GCC an option).
  foreach(case IN ITEMS
      "user##-Wfloat-equal \\(1\\)"
      "plain#plain_warning#-Wfloat-equal \\(1\\)&(\"unknown escape sequence\"|-Wunknown-escape-sequence) \\(1\\)"
      "many#many_warnings#-Wfloat-equal \\(1001\\)")
    string(REPLACE "#" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 extra)
    list(GET case 2 named)
    if(form STREQUAL "ninja_1.13" AND name STREQUAL "many")
      continue()  # nothing that ninja prints
    endif()
    string(REPLACE "&" ";" named "${named}")
    set(row "${form}, ${name}")
    set(dir "${WORK_DIR}/${form}/${name}")
    build("${dir}" plain "" "${extra}")
    if(NOT rc EQUAL 0)
      fail("${row}: the user's build stopped on a warning of another compiler (${rc}):\n${out}")
    endif()
    last_line(last)
    foreach(warning IN LISTS named)
      if(NOT last MATCHES "^build: built past warnings of [^:]*: (.*, )?${warning}(, |$)")
        fail("${row}: the user's build does not end naming the warning ${warning} it met:\n${out}")
      endif()
    endforeach()
    string(REGEX MATCHALL "\\([0-9]+\\)" counts "${last}")
    list(LENGTH counts count_of_counts)
    list(LENGTH named count_of_named)
    if(NOT count_of_counts EQUAL count_of_named)
      fail("${row}: the user's build names ${count_of_counts} warnings, not ${count_of_named}:\n${out}")
    endif()
    if(out MATCHES "FAILED:|error:|warning:")
      fail("${row}: the compiler's output reached the terminal:\n${out}")
    endif()
    # Nothing of compile_step.sh's own (a pipe's complaint: many_warnings.cpp's warnings fill one), in
    # the text shown and in the log; no word of another compiler, which this one is not.
    file(READ "${dir}/build.log" log)
    if(out MATCHES "compile_step|sed:|grep:|Broken pipe|another compiler" OR log MATCHES "compile_step|sed:|grep:|Broken pipe")
      fail("${row}: a message that is not the compiler's nor the build's:\n${out}")
    endif()
    once_each("${row}")
    if(NOT EXISTS "${dir}/libcompares.a")
      fail("${row}: the user's build made no library")
    endif()
    werror_of("${dir}")
    if(NOT werror MATCHES "=ON$")
      fail("${row}: the folder is no longer the test command's (${werror})")
    endif()

    # The same build once more compiles nothing (what warned stands as it made it) and names the same
    # warnings: the compiler does not run.
    if(form STREQUAL "ninja")
      build("${dir}" plain "" "${extra}")
      last_line(second_last)
      list(FILTER compiles INCLUDE REGEX "^start ")
      if(NOT rc EQUAL 0 OR NOT second_last STREQUAL last OR compiles)
        fail("${row}: the second build past the same warnings did not take them from the cache (${rc}, the "
             "compiles ${compiles}):\n${out}")
      endif()
    endif()

    # The test command's build in the same folder compiles what warned again, and only that, and stops on
    # it: nothing of that compile was kept for it (not the object, not the compiler cache's entry).
    run("${dir}" plain "" "configure_build '${dir}' && cmake --build '${dir}'")
    if(rc EQUAL 0 OR NOT out MATCHES "-Werror=float-equal")
      fail("${row}: the test command's build after it passed the warning (${rc}):\n${out}")
    endif()
    list(FILTER compiles INCLUDE REGEX "^start ")
    list(TRANSFORM compiles REPLACE "^start ([^ ]+) .*" "\\1")
    list(SORT compiles)
    list(REMOVE_DUPLICATES compiles)
    if(name STREQUAL "user" AND NOT compiles STREQUAL "compares.cpp")
      fail("${row}: the test command's build after it compiled ${compiles}, not compares.cpp alone")
    endif()
  endforeach()

  # Stopped: "<case>|<WERROR>|<EXTRA>|<the error's own output, a regular expression>|<a file its step
  # leaves, or "">|<what stops it>".
  foreach(case IN ITEMS
      "ci|ON||compares.cpp:2:[0-9]+: error: [^\n]*\\[-Werror=float-equal\\]||with WERROR=ON, a warning"
      "broken||broken|broken.cpp:1:[0-9]+: error: [^\n]*undeclared_name||a source that does not compile"
      "header||missing_header|missing_header.cpp:1:[0-9]+: fatal error: no_such_header.h: No such file||a missing header"
      "step||step|\nbatch names out of order: b.cpp before a.cpp\n|names_tried.txt|a custom step that fails"
      "link||link|undefined reference to `neverDefined||a link that fails"
      "late||late_step|\nthe packed library is not sorted\n|libcompares.a|a custom step after the compile that warned"
      "flaky||flaky|flaky.cpp:2:[0-9]+: fatal error: generated_late.h: No such file|generated_late.h|a compile that fails once and passes when run again"
      "killed||killed|\nbuild: the compile of [^\n]*killed.cpp.o was killed \\(SIGKILL\\)[^\n]*\\(JOBS=1\\)\n||a compile killed by a signal"
      "proper||proper_killed|\nbuild: the compile of [^\n]*proper_killed.cpp.o was killed \\(SIGKILL, in cc1plus\\)[^\n]*\\(JOBS=1\\)\n||a compile whose compiler proper is killed")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 werror_of_caller)
    list(GET case 2 extra)
    list(GET case 3 text)
    list(GET case 4 made)
    list(GET case 5 what)
    set(row "${form}, ${what}")
    set(dir "${WORK_DIR}/${form}/${name}")
    set(how plain)
    if(name STREQUAL "proper")
      set(how proper-killed)
    endif()
    build("${dir}" ${how} "${werror_of_caller}" "${extra}")
    if(rc EQUAL 0)
      fail("${row} left the build passed:\n${out}")
    endif()
    if(NOT out MATCHES "${text}")
      fail("${row}: the error's own output is not shown:\n${out}")
    endif()
    if(NOT made STREQUAL "" AND NOT EXISTS "${dir}/${made}")
      fail("${row}: ${made} is not there: its step did not run:\n${out}")
    endif()
    if(form STREQUAL "ninja_1.13" AND NOT out MATCHES "\nFAILED: \\[code=1\\] ")
      fail("${row}: ninja did not print the failed step as 1.13 does:\n${out}")
    elseif(form STREQUAL "ninja" AND (NOT out MATCHES "\nFAILED: " OR out MATCHES "FAILED: \\["))
      fail("${row}: ninja did not print the failed step as 1.11 does:\n${out}")
    endif()
    last_line(last)
    if(NOT last MATCHES "^build: stopped on an error, whose output is above")
      fail("${row}: the last line does not say that an error stopped the build:\n${out}")
    endif()
    if(NOT name STREQUAL "ci" AND out MATCHES "comparing floating-point|Werror=float-equal|\\[-Wfloat-equal\\]")
      fail("${row}: the warning of another compiler is shown beside what stopped the build:\n${out}")
    endif()
    once_each("${row}")
    if(how STREQUAL "proper-killed")
      set(killed "")
      if(EXISTS "${dir}/propers_killed")
        file(STRINGS "${dir}/propers_killed" killed)
      endif()
      list(LENGTH killed count)
      if(NOT count EQUAL 1)
        fail("${row}: ${count} compiles of proper_killed.cpp ran, not one")
      endif()
    endif()
    werror_of("${dir}")
    if(NOT werror MATCHES "=ON$")
      fail("${row}: the folder is no longer the test command's (${werror})")
    endif()
  endforeach()

  # Interrupted while held.cpp's compile is held: "<how of build_row.sh>|<exit status>".
  string(ASCII 27 escape)
  foreach(case IN ITEMS "INT-group|130" "TERM-alone|143" "HUP-alone|129" "INT-ignored|130" "tty-INT|130")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 how)
    list(GET case 1 status)
    if(form STREQUAL "ninja_1.13" AND how MATCHES "ignored|tty")
      continue()  # nothing that ninja prints
    endif()
    set(row "${form}, ${how}")
    set(dir "${WORK_DIR}/${form}/${how}")
    build("${dir}" ${how} "" held)
    if(NOT rc STREQUAL status)
      fail("${row}: the command ended with ${rc}, not ${status}:\n${out}")
    endif()
    set(progress "\n\\[[0-9]+/[0-9]+\\] [^\n]*\\([0-9]+m [0-9]+s\\)\n")
    if(how MATCHES "^tty")
      set(progress "\r${escape}\\[K\\[[0-9]+/[0-9]+\\] [^\n]*\\([0-9]+m [0-9]+s\\)")
    endif()
    if(NOT EXISTS "${dir}/held_started" OR NOT held MATCHES "${progress}")
      fail("${row}: while a compile was held, the terminal showed no progress:\n${held}")
    endif()
    # The lines shown once the build stopped: each on a line of its own, the last one the interrupt's
    # (as a terminal shows them: what a carriage return and an erase leave), no status line after
    # ninja's own last line.
    string(REPLACE "\r\n" "\n" visible "${out}")
    string(REGEX REPLACE "[^\n\r]*\r" "" visible "${visible}")
    string(REGEX REPLACE "${escape}\\[[0-9;]*[A-Za-z]" "" visible "${visible}")
    string(REGEX REPLACE "\n\n+" "\n" visible "${visible}")
    string(REGEX MATCH "[^\n]+\n?$" last "${visible}")
    string(STRIP "${last}" last)
    if(NOT last MATCHES "^build: interrupted \\(SIG[A-Z]+\\); nothing runs after it; its output so far is kept in ${form}/${how}/build\\.interrupted\\.log$")
      fail("${row}: the last line is not the interrupt's, on a line of its own:\n${out}")
    endif()
    string(FIND "${visible}" "\nninja: build stopped: interrupted by user." at_stop)
    if(NOT at_stop EQUAL -1)
      string(SUBSTRING "${visible}" ${at_stop} -1 after_stop)
      if(after_stop MATCHES "\n\\[[0-9]+/[0-9]+\\]")
        fail("${row}: a status line was shown after the build stopped:\n${out}")
      endif()
    endif()
    if(NOT EXISTS "${dir}/build.interrupted.log")
      fail("${row}: the interrupted build's output was not kept")
    endif()
    if(EXISTS "${dir}/left_alive")
      file(READ "${dir}/left_alive" left)
      fail("${row}: processes of the build still ran after the command ended:\n${left}")
    endif()
    if(EXISTS "${dir}/after")
      fail("${row}: the command went on after the build:\n${out}")
    endif()
    if(EXISTS "${dir}/held_alive")
      fail("${row}: the held compile still ran 5 s after the command ended")
    endif()
    list(FIND compiles "signal" at_signal)
    if(at_signal EQUAL -1)
      fail("${row}: no signal was sent:\n${compiles}")
    else()
      # A compile that a step started while the signal was on its way to it (a signal to the command alone reaches
      # the build's processes only once the command passes it on; ccache holds signals while it forks a compile) is
      # stopped by it: one that ran to its end after the signal was started by a step that went on past it.
      list(SUBLIST compiles ${at_signal} -1 after_signal)
      set(started "")
      set(ran_on "")
      foreach(line IN LISTS after_signal)
        if(line MATCHES "^start ([^ ]+) ")
          list(APPEND started "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^end ([^ ]+) ([0-9]+)$")
          set(ended "${CMAKE_MATCH_1}")
          if(CMAKE_MATCH_2 LESS 128 AND ended IN_LIST started)
            list(APPEND ran_on "${ended}")
          endif()
        endif()
      endforeach()
      if(ran_on)
        fail("${row}: compiles started after the signal ran to their end: ${ran_on}\n${compiles}")
      endif()
    endif()
    if(compiles MATCHES "held.cpp [^;]*-Wno-error")
      fail("${row}: the interrupted compile was taken for one that failed:\n${compiles}")
    endif()
    build("${dir}" plain "" held)
    last_line(last)
    if(NOT rc EQUAL 0 OR NOT last MATCHES "^build: built past warnings of [^:]*: -Wfloat-equal \\(1\\)$")
      fail("${row}: the build after the interrupted one did not pass (${rc}):\n${out}")
    endif()
    if(NOT out MATCHES "^build: the scratch library; [^\n]*the interrupted build's output is kept in ${form}/${how}/build\\.interrupted\\.log\n"
       OR EXISTS "${dir}/build.interrupted.log")
      fail("${row}: the build after the interrupted one did not name its kept output first, or kept it once it passed:\n${out}")
    endif()
  endforeach()

  # On a terminal: the status line redrawn in place (a carriage return and an erase to the line's end
  # before it) while the compile is held; the build passes once it is released.
  set(row "${form}, on a terminal")
  set(dir "${WORK_DIR}/${form}/tty")
  build("${dir}" tty "" held)
  if(NOT held MATCHES "\r${escape}\\[K\\[[0-9]+/[0-9]+\\] ")
    fail("${row}: while a compile was held, no status line was drawn in place:\n${held}")
  endif()
  last_line(last)
  if(NOT rc EQUAL 0 OR NOT last MATCHES "^build: built past warnings of [^:]*: -Wfloat-equal \\(1\\)")
    fail("${row}: the build did not pass once the compile was released (${rc}):\n${out}")
  endif()
endforeach()

# A launcher the user gives the tree's configure, as an option or in the environment, is refused with a
# line that says why and what to do instead; it is never replaced by ccache without a word.
set(launchers "")
if(PART STREQUAL "launcher")
  set(launchers "-DCMAKE_CXX_COMPILER_LAUNCHER=distcc" "environment")
endif()
foreach(given IN LISTS launchers)
  set(dir "${WORK_DIR}/launcher")
  file(REMOVE_RECURSE "${dir}")
  set(option "${given}")
  set(environment "--unset=CMAKE_CXX_COMPILER_LAUNCHER")
  if(given STREQUAL "environment")
    set(option "")
    set(environment "CMAKE_CXX_COMPILER_LAUNCHER=distcc")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${CMAKE_COMMAND} -S "${TREE}" -B "${dir}" -G Ninja ${option}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  if(rc EQUAL 0 OR NOT err MATCHES "CMAKE_CXX_COMPILER_LAUNCHER=distcc is refused: [^.]*ccache[^.]*\\. [^.]*CCACHE_PREFIX=\"distcc\"")
    fail("a launcher given to the configure (${given}) is not refused with what to do instead (${rc}):\n${err}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
