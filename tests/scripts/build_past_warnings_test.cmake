# cmake -DTREE=<source tree> -DWORK_DIR=<scratch folder> -P build_past_warnings_test.cmake
#
# The build of the commands a user runs to get the program (build_past_warnings, scripts/build_env.sh) on
# a scratch project, with a compiler that warns where the tree's does not (-Wfloat-equal added through
# CXXFLAGS, as a newer compiler would warn): the build goes on past that warning and past one that no
# option controls, and names them, without showing the first build's output; with WERROR=ON (CI) it
# stops; an error that is no warning (a source that does not compile, a missing header, a custom step
# that fails, a link that fails) stops it at once, beside the warning, without a second build, after a
# line that says so and with the error's own output; the second build stops the same way on a step that
# the first could not reach.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/warning_project/ DESTINATION ${WORK_DIR}/source)

# build(<case> <WERROR or ""> <EXTRA of the scratch project>): runs the build in a folder of its own; rc,
# out (the terminal's text) and werror (FEEDSUITE_WERROR of the folder after the build: a second build
# leaves OFF) are set.
macro(build case werror extra)
  set(env_werror "--unset=WERROR")
  if(NOT "${werror}" STREQUAL "")
    set(env_werror "WERROR=${werror}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_werror} CXXFLAGS=-Wfloat-equal JOBS=2
                          bash -c "here='${WORK_DIR}/source' && . '${TREE}/scripts/build_env.sh' && build_past_warnings '${WORK_DIR}/${case}' all -DEXTRA=${extra}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  string(APPEND out "${err}")
  # fail() is a macro, which reads its text again as CMake code: a backslash of the compiler's output
  # ('\q') stays one.
  string(REPLACE "\\" "\\\\" out "${out}")
  set(werror "")
  if(EXISTS "${WORK_DIR}/${case}/CMakeCache.txt")
    file(STRINGS "${WORK_DIR}/${case}/CMakeCache.txt" werror REGEX "^FEEDSUITE_WERROR:")
  endif()
endmacro()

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
  build(${name} "" "${extra}")
  if(NOT rc EQUAL 0)
    fail("${name}: the user's build stopped on a warning of another compiler (${rc}):\n${out}")
  endif()
  string(STRIP "${out}" last)
  string(REGEX REPLACE ".*\n" "" last "${last}")
  foreach(warning IN LISTS named)
    if(NOT last MATCHES "^build: built past the warnings of [^:]*: (.*, )?${warning}(, |$)")
      fail("${name}: the user's build does not end naming the warning ${warning} it met:\n${out}")
    endif()
  endforeach()
  string(REGEX MATCHALL "\\([0-9]+\\)" counts "${last}")
  list(LENGTH counts count_of_counts)
  list(LENGTH named count_of_named)
  if(NOT count_of_counts EQUAL count_of_named)
    fail("${name}: the user's build names ${count_of_counts} warnings, not ${count_of_named}:\n${out}")
  endif()
  if(out MATCHES "FAILED:|error:|warning:")
    fail("${name}: the compiler's output reached the terminal:\n${out}")
  endif()
  if(NOT werror MATCHES "=OFF$")
    fail("${name}: no build with warnings as warnings (${werror}):\n${out}")
  endif()
  if(NOT EXISTS "${WORK_DIR}/${name}/libcompares.a")
    fail("${name}: the user's build made no library")
  endif()
endforeach()

# Stopped, with the error's own output after a line that says so (no such line for CI, whose output is
# shown as it comes): "<case>|<WERROR>|<EXTRA>|<the error's text>|<builds>|<what stops it>". An error
# stops the first build, without a second one, when that build reaches its step; a step that waits on
# the compile that warned is reached by the second build only, which stops on it.
foreach(case IN ITEMS
    "ci|ON||-Werror=float-equal|1|with WERROR=ON, a warning"
    "broken||broken|undeclared_name|1|a source that does not compile"
    "header||missing_header|no_such_header.h|1|a missing header"
    "step||step|batch names out of order|1|a custom step that fails"
    "link||link|undefined reference to `neverDefined|1|a link that fails"
    "late||late_step|the packed library is not sorted|2|a custom step after the compile that warned")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 werror_of_caller)
  list(GET case 2 extra)
  list(GET case 3 text)
  list(GET case 4 builds)
  list(GET case 5 what)
  build(${name} "${werror_of_caller}" "${extra}")
  if(rc EQUAL 0)
    fail("${what} left the build passed:\n${out}")
  endif()
  if(builds EQUAL 1 AND NOT werror MATCHES "=ON$")
    fail("${what} made a second build (${werror}):\n${out}")
  elseif(builds EQUAL 2 AND NOT werror MATCHES "=OFF$")
    fail("${what}: no second build met it (${werror}):\n${out}")
  endif()
  string(FIND "${out}" "${text}" at_text)
  if(at_text EQUAL -1)
    fail("${what}: the error's own output is not shown:\n${out}")
  endif()
  if(NOT name STREQUAL "ci")
    set(line "\nbuild: stopped on an error that is not a warning")
    if(builds EQUAL 2)
      set(line "\nbuild: the build with warnings as warnings failed too")
    endif()
    string(FIND "${out}" "${line}" at_line)
    if(at_line EQUAL -1 OR at_line GREATER at_text)
      fail("${what}: no line says what stopped the build before the compiler's output:\n${out}")
    endif()
    if(out MATCHES "Werror=float-equal")
      fail("${what}: the warning of another compiler is shown as what stopped the build:\n${out}")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
