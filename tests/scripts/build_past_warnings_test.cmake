# cmake -DTREE=<source tree> -DWORK_DIR=<scratch folder> -P build_past_warnings_test.cmake
#
# The build of the commands a user runs to get the program (build_past_warnings, scripts/build_env.sh) on
# a scratch project (warning_project/), with a compiler that warns where the tree's does not
# (-Wfloat-equal added through CXXFLAGS, as a newer compiler would warn), each row under ninja as it is
# and under ninja_failed_code.sh, which prints a failed step as ninja 1.13 does. Every compile goes
# through test_prefix.sh, which logs it (start, end and exit status), fails flaky.cpp's first compile and
# holds held.cpp's. The table:
#  - built past: the build goes on past that warning and past one that no option controls, in one pass
#    (no compile but the one that warned runs twice), names them and shows none of the compiler's output;
#    the folder stays the test command's, whose build then compiles the source that warned (and no
#    other) and stops on its warning;
#  - stopped: with WERROR=ON (CI) on the warning; on a source that does not compile, a missing header, a
#    custom step that fails, a link that fails, a custom step after the compile that warned, a compile
#    that fails once and passes when run again without a warning: each after its step really ran, in
#    one pass, with that step's own output and a line that says so, and beside it no word of the warning
#    of another compiler;
#  - interrupted: SIGINT to the command's process group, SIGTERM or SIGHUP to its process alone while a
#    compile is held, after the terminal showed ninja's progress: the command ends at once by that
#    signal, no compile starts after it, nothing after the build runs, and the next build passes;
#  - on a terminal: the progress stands in one line redrawn in place while a compile is held.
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
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_werror} --unset=CCACHE_DISABLE CXXFLAGS=-Wfloat-equal
                          JOBS=2 CCACHE_DIR=${folder}.cache CCACHE_PREFIX=${WORK_DIR}/source/test_prefix.sh
                          PREFIX_LOG=${prefix_log} REAL_NINJA=${REAL_NINJA}
                          bash ${CMAKE_CURRENT_LIST_DIR}/build_row.sh ${folder} ${how}
                          bash -c "here='${WORK_DIR}/source' && . '${TREE}/scripts/build_env.sh' && ${commands}"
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
      "cd '${WORK_DIR}' && build_past_warnings '${relative}' all -DEXTRA=${extra} ${ninja_option}; status=$?; touch '${folder}/after'; exit $status")
endmacro()

# last_line(<variable>): the last line of out.
macro(last_line variable)
  string(STRIP "${out}" ${variable})
  string(REGEX REPLACE ".*\n" "" ${variable} "${${variable}}")
endmacro()

# once_each(<row>): no compile ran more often than once with the test command's line and, for a compile
# that failed, once more with -Wno-error; clean.cpp, which never fails, ran once.
macro(once_each row)
  set(started "")
  foreach(line IN LISTS compiles)
    if(line MATCHES "^start ([^ ]+) ")
      list(APPEND started "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(source IN ITEMS compares.cpp clean.cpp broken.cpp missing_header.cpp flaky.cpp held.cpp)
    set(count 0)
    foreach(name IN LISTS started)
      if(name STREQUAL source)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(count GREATER 2 OR (source STREQUAL "clean.cpp" AND count GREATER 1))
      fail("${row}: ${source} was compiled ${count} times in one build:\n${compiles}")
    endif()
  endforeach()
endmacro()

# werror_of(<folder>): werror is FEEDSUITE_WERROR of the folder's cache.
macro(werror_of folder)
  file(STRINGS "${folder}/CMakeCache.txt" werror REGEX "^FEEDSUITE_WERROR:")
endmacro()

foreach(form IN ITEMS "ninja" "ninja_1.13")
  set(ninja_option "")
  if(form STREQUAL "ninja_1.13")
    set(ninja_option "-DCMAKE_MAKE_PROGRAM=${CMAKE_CURRENT_LIST_DIR}/ninja_failed_code.sh")
  endif()

  # Built past the warnings: "<case>#<EXTRA>#<each warning the last line names, with its count>&..." (Clang
  # gives the warning without an option of GCC an option).
  foreach(case IN ITEMS
      "user##-Wfloat-equal \\(1\\)"
      "plain#plain_warning#-Wfloat-equal \\(1\\)&(\"unknown escape sequence\"|-Wunknown-escape-sequence) \\(1\\)")
    string(REPLACE "#" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 extra)
    list(GET case 2 named)
    string(REPLACE "&" ";" named "${named}")
    set(row "${form}, ${name}")
    set(dir "${WORK_DIR}/${form}/${name}")
    build("${dir}" plain "" "${extra}")
    if(NOT rc EQUAL 0)
      fail("${row}: the user's build stopped on a warning of another compiler (${rc}):\n${out}")
    endif()
    last_line(last)
    foreach(warning IN LISTS named)
      if(NOT last MATCHES "^build: built past the warnings of [^:]*: (.*, )?${warning}(, |$)")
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
    once_each("${row}")
    if(NOT EXISTS "${dir}/libcompares.a")
      fail("${row}: the user's build made no library")
    endif()
    werror_of("${dir}")
    if(NOT werror MATCHES "=ON$")
      fail("${row}: the folder is no longer the test command's (${werror})")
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
      "flaky||flaky|flaky.cpp:2:[0-9]+: fatal error: generated_late.h: No such file|generated_late.h|a compile that fails once and passes when run again")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 werror_of_caller)
    list(GET case 2 extra)
    list(GET case 3 text)
    list(GET case 4 made)
    list(GET case 5 what)
    set(row "${form}, ${what}")
    set(dir "${WORK_DIR}/${form}/${name}")
    build("${dir}" plain "${werror_of_caller}" "${extra}")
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
    werror_of("${dir}")
    if(NOT werror MATCHES "=ON$")
      fail("${row}: the folder is no longer the test command's (${werror})")
    endif()
  endforeach()

  # Interrupted while held.cpp's compile is held: "<how of build_row.sh>|<exit status>".
  foreach(case IN ITEMS "INT-group|130" "TERM-alone|143" "HUP-alone|129")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 how)
    list(GET case 1 status)
    set(row "${form}, SIG${how}")
    set(dir "${WORK_DIR}/${form}/${how}")
    build("${dir}" ${how} "" held)
    if(NOT rc STREQUAL status)
      fail("${row}: the command ended with ${rc}, not ${status}:\n${out}")
    endif()
    if(NOT EXISTS "${dir}/held_started" OR NOT held MATCHES "\n\\[[0-9]+/[0-9]+\\] [^\n]*\\([0-9]+m [0-9]+s\\)\n")
      fail("${row}: while a compile was held, the terminal showed no progress:\n${held}")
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
      list(SUBLIST compiles ${at_signal} -1 after_signal)
      list(FILTER after_signal INCLUDE REGEX "^start ")
      if(after_signal)
        fail("${row}: compiles started after the signal: ${after_signal}")
      endif()
    endif()
    if(compiles MATCHES "held.cpp [^;]*-Wno-error")
      fail("${row}: the interrupted compile was taken for one that failed:\n${compiles}")
    endif()
    build("${dir}" plain "" held)
    last_line(last)
    if(NOT rc EQUAL 0 OR NOT last MATCHES "^build: built past the warnings of [^:]*: -Wfloat-equal \\(1\\)$")
      fail("${row}: the build after the interrupted one did not pass (${rc}):\n${out}")
    endif()
  endforeach()

  # On a terminal: the status line redrawn in place (a carriage return and an erase to the line's end
  # before it) while the compile is held; the build passes once it is released.
  set(row "${form}, on a terminal")
  set(dir "${WORK_DIR}/${form}/tty")
  build("${dir}" tty "" held)
  string(ASCII 27 escape)
  if(NOT held MATCHES "\r${escape}\\[K\\[[0-9]+/[0-9]+\\] ")
    fail("${row}: while a compile was held, no status line was drawn in place:\n${held}")
  endif()
  last_line(last)
  if(NOT rc EQUAL 0 OR NOT last MATCHES "^build: built past the warnings of [^:]*: -Wfloat-equal \\(1\\)")
    fail("${row}: the build did not pass once the compile was released (${rc}):\n${out}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
