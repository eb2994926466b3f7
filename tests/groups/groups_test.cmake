# cmake -DFEEDSUITE_CMAKE_DIR=<tree>/cmake -DGENERATOR=<generator> -DCOMPILER=<c++> -DWORK_DIR=<scratch folder>
#       -P groups_test.cmake
#
# The test groups (FEEDSUITE_TEST_GROUP, cmake/TestGroups.cmake and cmake/RunTestGroup.cmake) on a scratch
# program built in WORK_DIR: ctest shows the group whose cases all skip as skipped and names its cases in
# the skip log, runs a typed suite's cases by their real names, passes the passing groups, and fails the
# group of a failing case.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/project/ DESTINATION ${WORK_DIR}/source)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/source -B ${WORK_DIR}/build -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${COMPILER} -DFEEDSUITE_CMAKE_DIR=${FEEDSUITE_CMAKE_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scratch program does not configure (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scratch program does not build (${rc}):\n${out}\n${err}")
endif()

# expect(<group> <Passed|Skipped|Failed>)
function(expect group state)
  if(state STREQUAL "Passed")
    set(pattern "group_cases\\[${group}\\] \\.+ +Passed")
  elseif(state STREQUAL "Skipped")
    set(pattern "group_cases\\[${group}\\] \\.+[* ]+Skipped")
  else()
    set(pattern "group_cases\\[${group}\\] \\.+\\*+Failed")
  endif()
  if(NOT out MATCHES "${pattern}")
    fail("group_cases[${group}] is not ${state}:\n${out}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# run_groups(<GROUP_CASES_FAIL value or "">): ctest over the groups; rc and out are set.
macro(run_groups fail_value)
  if("${fail_value}" STREQUAL "")
    set(fail_env --unset=GROUP_CASES_FAIL)
  else()
    set(fail_env GROUP_CASES_FAIL=${fail_value})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${fail_env} ${CMAKE_CTEST_COMMAND} --output-on-failure
                  WORKING_DIRECTORY ${WORK_DIR}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(APPEND out "${err}")
endmacro()

run_groups("")
if(NOT rc EQUAL 0)
  fail("the groups failed where every case passes or skips (${rc}):\n${out}")
endif()
expect(1 Passed)
expect(2 Skipped)
expect(3 Passed)
expect(4 Passed)
if(EXISTS ${WORK_DIR}/build/skipped-cases.txt)
  file(STRINGS ${WORK_DIR}/build/skipped-cases.txt skipped)
  list(SORT skipped)
else()
  set(skipped "")
endif()
if(NOT skipped STREQUAL "Skipping.First;Skipping.Second")
  fail("the skip log names \"${skipped}\", not the two skipped cases")
endif()
# The typed suite's group ran both of its cases (a case its filter missed would fail the group).
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -V -R "group_cases\\[3\\]" WORKING_DIRECTORY ${WORK_DIR}/build
                OUTPUT_VARIABLE typed ERROR_VARIABLE typed_err)
foreach(kind 0 1)
  if(NOT typed MATCHES "\\[       OK \\] Typed/${kind}\\.StartsAtZero")
    fail("the typed suite's case Typed/${kind}.StartsAtZero did not run in its group:\n${typed}${typed_err}")
  endif()
endforeach()

run_groups(1)
if(rc EQUAL 0)
  fail("a failing case left its group passed:\n${out}")
endif()
expect(4 Failed)
if(NOT out MATCHES "FAILED  \\] Asked\\.FailsWhenAsked")
  fail("the failing group does not name its failing case:\n${out}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
