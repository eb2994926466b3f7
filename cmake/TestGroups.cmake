# Read by ctest (a test include file that feedsuite_discover_tests writes into the build folder), with
#   GROUP_PROGRAM  the test program,
#   GROUP_CMAKE    cmake, which says why when the program cannot run,
#   GROUP_NAME     the name its groups are called by,
#   GROUP_SIZE     the most cases one group runs,
#   GROUP_TIMEOUT  the seconds a group may take,
#   GROUP_RUNNER   cmake/RunTestGroup.cmake, which runs a group and tells its skipped cases,
#   GROUP_SKIP_LOG the file where the groups name their skipped cases,
#   CASE_COSTS     the costs of the program's long cases (cmake/CaseCosts.cmake).
# Lists the program's cases as ctest starts and registers them in groups of GROUP_SIZE consecutive cases
# (cases of one suite stand together), each group one process: GROUP_NAME[<n>] runs its cases by their full
# names (--gtest_filter, through GROUP_RUNNER); a case that CASE_COSTS gives a cost runs alone, as
# GROUP_NAME[<case>] with that COST (started first on a clean clone), and the group it would have joined
# keeps its other cases. A failing case fails its group and is named in its
# output, as a group that runs another number of cases than it lists does; ctest shows a group whose
# every case was skipped as skipped, and the others name their skipped cases. A program that is missing,
# does not list its cases or lists none (a main that returns before GoogleTest lists them) becomes one
# test that fails and says why: GROUP_NAME[not-built], [not-listed] or [no-cases].
#
# ctest takes a test whose output matches SKIP_REGULAR_EXPRESSION for skipped whatever its status, and a
# case's output is part of the group's: the line the runner prints for a group whose every case skipped
# ends in a mark drawn afresh as ctest starts, which the cases are not told, so that a failing group
# is never shown as skipped. (A status of its own for that group, SKIP_RETURN_CODE, is out of reach: a
# cmake -P script ends with 0 or 1 up to CMake 3.29.)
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

string(RANDOM LENGTH 24 _skip_mark)
# _add_group(<name> <cost or ""> <case>...)
function(_add_group name cost)
  string(REPLACE ";" ":" filter "${ARGN}")
  list(LENGTH ARGN listed)
  add_test("${name}" "${GROUP_CMAKE}" "-DPROGRAM=${GROUP_PROGRAM}" "-DFILTER=${filter}" "-DLISTED=${listed}"
           "-DSKIP_LOG=${GROUP_SKIP_LOG}" "-DSKIP_MARK=${_skip_mark}" -P "${GROUP_RUNNER}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${GROUP_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       SKIP_REGULAR_EXPRESSION "test group: every case skipped \\(${_skip_mark}\\)")
  if(NOT cost STREQUAL "")
    set_tests_properties("${name}" PROPERTIES COST ${cost})
  endif()
endfunction()
include("${CMAKE_CURRENT_LIST_DIR}/CaseCosts.cmake")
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
