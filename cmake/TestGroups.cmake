# Read by ctest (a test include file that feedsuite_discover_tests writes into the build folder), with
#   GROUP_PROGRAM  the test program,
#   GROUP_CMAKE    cmake, which says why when the program cannot run,
#   GROUP_NAME     the name its groups are called by,
#   GROUP_SIZE     the most cases one group runs (1: a test a case),
#   GROUP_TIMEOUT  the seconds a group may take,
#   GROUP_RUNNER   cmake/RunTestGroup.cmake, which runs a group and tells its skipped cases,
#   GROUP_SKIP_LOG the file where the groups name their skipped cases,
#   GROUP_REPORTS  a folder for the reports of the groups' runs,
#   CASE_COSTS     the costs of the program's long cases (cmake/CaseCosts.cmake).
# Lists the program's cases as ctest starts. With GROUP_SIZE 1 each case is a test of its own, named by
# the case's full name (Suite.Case, Instance/Suite.Case/param, Typed/0.Case, as --gtest_filter takes it),
# which runs the program for that case alone. Otherwise they are registered in groups of GROUP_SIZE
# consecutive cases (cases of one suite stand together), each group one process: GROUP_NAME[<n>] runs its
# cases by their full names (--gtest_filter, through GROUP_RUNNER); a case that CASE_COSTS gives a cost
# runs alone, as GROUP_NAME[<case>] with that COST (started first on a clean clone), and the group it
# would have joined keeps its other cases. A failing case fails its group and is named in its output, as
# a group whose report does not name every case it lists does; ctest shows a group whose every case was
# skipped as skipped, and the others name their skipped cases. A program that is missing, does not list
# its cases or lists none (a main that returns before GoogleTest lists them) becomes one test that fails
# and says why: GROUP_NAME[not-built], [not-listed] or [no-cases].
#
# Nothing a case prints makes its test skipped. ctest takes a test whose output matches
# SKIP_REGULAR_EXPRESSION for skipped whatever its status, so no test here has one that a case's output
# could meet (GoogleTest's own registration, gtest_discover_tests, gives each case "\[  SKIPPED \]", and
# a failing case that printed that mark passed). A test of one case is skipped by its status
# (SKIP_RETURN_CODE), which the test main gives only to a complete run of that one case that was
# skipped (FEEDSUITE_SKIP_STATUS, tests/common/whole_run.h). A group's is the line the runner prints,
# once the program has ended, for a group whose every case skipped, which ends in a mark drawn afresh
# as ctest starts, which the cases are not told. (A status of its own for that group, SKIP_RETURN_CODE,
# is out of reach: a cmake -P script ends with 0 or 1 up to CMake 3.29.)
set(ENV{QT_QPA_PLATFORM} offscreen)
if(NOT EXISTS "${GROUP_PROGRAM}")
  add_test("${GROUP_NAME}[not-built]" "${GROUP_CMAKE}" -E echo "${GROUP_PROGRAM} was not built")
  set_tests_properties("${GROUP_NAME}[not-built]" PROPERTIES WILL_FAIL TRUE)
  return()
endif()
execute_process(COMMAND "${GROUP_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _status TIMEOUT 120)
if(NOT _status EQUAL 0)
  string(REPLACE ";" "," _errors "${_errors}")
  add_test("${GROUP_NAME}[not-listed]" "${GROUP_CMAKE}" -E echo
           "${GROUP_PROGRAM} --gtest_list_tests ended with ${_status}: ${_errors}")
  set_tests_properties("${GROUP_NAME}[not-listed]" PROPERTIES WILL_FAIL TRUE)
  return()
endif()

# "Suite." at the start of a line, then its cases indented by two blanks; a typed suite carries a comment
# after its name ("Suite/0.  # TypeParam = int"), a parameterised case after its own ("  Case/3  #
# GetParam() = ...").
string(REPLACE ";" "\\;" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
set(_suite "")
set(_cases "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(_suite "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  ([^ ]+)")
    list(APPEND _cases "${_suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

if(NOT _cases)
  string(REPLACE "\\;" "," _listing "${_listing}")
  string(STRIP "${_listing}" _listing)
  if(_listing STREQUAL "")
    set(_listing "nothing")
  else()
    set(_listing "only: ${_listing}")
  endif()
  add_test("${GROUP_NAME}[no-cases]" "${GROUP_CMAKE}" -E echo
           "${GROUP_PROGRAM} --gtest_list_tests ended with 0 and listed no case; it printed ${_listing}")
  set_tests_properties("${GROUP_NAME}[no-cases]" PROPERTIES WILL_FAIL TRUE)
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/CaseCosts.cmake")
if(GROUP_SIZE EQUAL 1)
  foreach(_case IN LISTS _cases)
    add_test("${_case}" "${GROUP_PROGRAM}" "--gtest_filter=${_case}")
    set_tests_properties("${_case}" PROPERTIES TIMEOUT ${GROUP_TIMEOUT} SKIP_RETURN_CODE 77
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FEEDSUITE_SKIP_STATUS=77")
    feedsuite_case_cost("${_case}" _cost)
    if(NOT _cost STREQUAL "")
      set_tests_properties("${_case}" PROPERTIES COST ${_cost})
    endif()
  endforeach()
  return()
endif()

string(RANDOM LENGTH 24 _skip_mark)
# _add_group(<name> <cost or ""> <case>...)
function(_add_group name cost)
  string(REPLACE ";" ":" filter "${ARGN}")
  string(MD5 report "${name}")
  add_test("${name}" "${GROUP_CMAKE}" "-DPROGRAM=${GROUP_PROGRAM}" "-DFILTER=${filter}"
           "-DREPORT=${GROUP_REPORTS}/${report}.json" "-DSKIP_LOG=${GROUP_SKIP_LOG}" "-DSKIP_MARK=${_skip_mark}"
           -P "${GROUP_RUNNER}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${GROUP_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       SKIP_REGULAR_EXPRESSION "test group: every case skipped \\(${_skip_mark}\\)")
  if(NOT cost STREQUAL "")
    set_tests_properties("${name}" PROPERTIES COST ${cost})
  endif()
endfunction()
# The n-th GROUP_SIZE listed cases make GROUP_NAME[n], less those that run alone: a cost changes no other
# case's group.
set(_group "")
set(_count 0)
list(LENGTH _cases _total)
set(_seen 0)
foreach(_case IN LISTS _cases)
  feedsuite_case_cost("${_case}" _cost)
  if(_cost STREQUAL "")
    list(APPEND _group "${_case}")
  else()
    _add_group("${GROUP_NAME}[${_case}]" ${_cost} "${_case}")
  endif()
  math(EXPR _seen "${_seen} + 1")
  math(EXPR _place "${_seen} % ${GROUP_SIZE}")
  if(_place EQUAL 0 OR _seen EQUAL _total)
    math(EXPR _count "${_count} + 1")
    if(_group)
      _add_group("${GROUP_NAME}[${_count}]" "" ${_group})
    endif()
    set(_group "")
  endif()
endforeach()
