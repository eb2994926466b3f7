# cmake -DFEEDSUITE_CMAKE_DIR=<tree>/cmake -DGENERATOR=<generator> -DCOMPILER=<c++> -DWORK_DIR=<scratch folder>
#       -P groups_test.cmake
#
# The test groups (FEEDSUITE_TEST_GROUP, cmake/TestGroups.cmake and cmake/RunTestGroup.cmake) on scratch
# programs built in WORK_DIR: ctest shows the group whose cases all skip as skipped and names its cases in
# the skip log, runs a typed suite's cases by their real names, passes the passing groups, and fails the
# group of a failing case, also where the case prints every status mark of GoogleTest and the line of a
# group whose every case skipped, in groups of two and of sixteen (the sanitizer run's) and with a test a
# case alike, where such a case that passes is shown passed; a program that lists no case fails by name, and a case that ends its process before its result is known
# (exit() after a failure or without one, _exit(3)) fails, in groups and with a test a case alike; a case
# given a cost (feedsuite_test_costs) takes it, in a group of its own where cases run in groups, and the
# group it would have joined keeps its other cases.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/project/ DESTINATION ${WORK_DIR}/source)

# build_scratch(<build folder> <cases a group>)
function(build_scratch dir size)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/source -B ${dir} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${COMPILER} -DFEEDSUITE_CMAKE_DIR=${FEEDSUITE_CMAKE_DIR}
                          -DFEEDSUITE_TEST_GROUP=${size}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the scratch programs do not configure (${rc}):\n${out}\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the scratch programs do not build (${rc}):\n${out}\n${err}")
  endif()
endfunction()

# run_tests(<build folder> <GROUP_CASES_FAIL value or "">): ctest over the build's tests; out is set.
macro(run_tests dir fail_value)
  if("${fail_value}" STREQUAL "")
    set(fail_env --unset=GROUP_CASES_FAIL)
  else()
    set(fail_env GROUP_CASES_FAIL=${fail_value})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${fail_env} ${CMAKE_CTEST_COMMAND} --output-on-failure
                  WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(APPEND out "${err}")
endmacro()

# expect_states(<column> <row>...): each row "<test> <state where every case passes or skips> <state
# where the asked case fails>", the state one of Passed, Skipped, Failed; <column> 1 or 2 picks the run.
# ctest runs the tests the rows name and no other.
function(expect_states column)
  list(LENGTH ARGN count)
  if(NOT out MATCHES "tests failed out of ${count}\n")
    fail("ctest runs another number of tests than the ${count} expected:\n${out}")
  endif()
  foreach(row IN LISTS ARGN)
    string(REGEX REPLACE " +" ";" row "${row}")
    list(GET row 0 test)
    list(GET row ${column} state)
    string(REGEX REPLACE "([][().*+?^$|\\])" "\\\\\\1" name "${test}")
    if(state STREQUAL "Passed")
      set(pattern "${name} \\.+ +Passed")
    elseif(state STREQUAL "Skipped")
      set(pattern "${name} \\.+[* ]+Skipped")
    else()
      set(pattern "${name} \\.+\\*+Failed")
    endif()
    if(NOT out MATCHES "${pattern}")
      fail("${test} is not ${state}:\n${out}")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# expect_costs(<build folder> <row>...): each row "<test> <its COST, or - for none>", as ctest lists it.
function(expect_costs dir)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --show-only=json-v1 WORKING_DIRECTORY ${dir}
                  OUTPUT_VARIABLE json ERROR_VARIABLE json_err)
  string(JSON count ERROR_VARIABLE json_error LENGTH "${json}" tests)
  if(json_error)
    fail("ctest --show-only=json-v1 gave no list of tests: ${json_error}\n${json}${json_err}")
    set(failures ${failures} PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(row IN LISTS ARGN)
    string(REGEX REPLACE " +" ";" row "${row}")
    list(GET row 0 test)
    list(GET row 1 expected)
    set(cost "")
    set(found FALSE)
    foreach(i RANGE ${last})
      string(JSON name GET "${json}" tests ${i} name)
      if(name STREQUAL test)
        set(found TRUE)
        string(JSON properties ERROR_VARIABLE none LENGTH "${json}" tests ${i} properties)
        if(NOT none AND properties GREATER 0)
          math(EXPR last_property "${properties} - 1")
          foreach(p RANGE ${last_property})
            string(JSON property GET "${json}" tests ${i} properties ${p} name)
            if(property STREQUAL "COST")
              string(JSON cost GET "${json}" tests ${i} properties ${p} value)
            endif()
          endforeach()
        endif()
      endif()
    endforeach()
    if(NOT found)
      fail("ctest lists no test ${test}")
    elseif(expected STREQUAL "-" AND NOT cost STREQUAL "" OR NOT expected STREQUAL "-" AND NOT cost EQUAL expected)
      fail("${test} has the cost \"${cost}\", not ${expected}")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Two cases a group.
set(grouped ${WORK_DIR}/build)
build_scratch(${grouped} 2)
set(groups
    "group_cases[1]       Passed  Passed"   # Plain.One; Plain.Two, given a cost, runs alone
    "group_cases[Plain.Two] Passed Passed"
    "group_cases[2]       Skipped Skipped"  # every case skipped
    "group_cases[3]       Passed  Passed"   # the typed suite
    "group_cases[4]       Passed  Failed"   # a skipped case and one that prints every mark
    "group_cases[5]       Passed  Failed"
    "early_ends[1]        Passed  Failed"   # a case that fails, then exits with 0
    "early_ends[2]        Passed  Failed"   # a case that exits with 0 in its midst
    "early_ends[3]        Passed  Failed"   # a case that calls _exit(3)
    "early_exit[no-cases] Failed  Failed")
run_tests(${grouped} "")
expect_states(1 ${groups})
expect_costs(${grouped} "group_cases[Plain.Two] 30" "group_cases[1] -" "group_cases[2] -")
if(EXISTS ${grouped}/skipped-cases.txt)
  file(STRINGS ${grouped}/skipped-cases.txt skipped)
  list(SORT skipped)
else()
  set(skipped "")
endif()
if(NOT skipped STREQUAL "Forging.Skips;Skipping.First;Skipping.Second")
  fail("the skip log names \"${skipped}\", not the three skipped cases")
endif()
if(NOT out MATCHES "early_exit --gtest_list_tests ended with 0 and listed no case; it printed only: setting up")
  fail("the program that lists no case does not say so:\n${out}")
endif()
# The typed suite's group ran both of its cases (a case its filter missed would fail the group).
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -V -R "group_cases\\[3\\]" WORKING_DIRECTORY ${grouped}
                OUTPUT_VARIABLE typed ERROR_VARIABLE typed_err)
foreach(kind 0 1)
  if(NOT typed MATCHES "\\[       OK \\] Typed/${kind}\\.StartsAtZero")
    fail("the typed suite's case Typed/${kind}.StartsAtZero did not run in its group:\n${typed}${typed_err}")
  endif()
endforeach()

run_tests(${grouped} 1)
expect_states(2 ${groups})
foreach(failed Forging.PrintsEveryMark Asked.FailsWhenAsked)
  if(NOT out MATCHES "FAILED  \\] ${failed}")
    fail("the failing group does not name its failing case ${failed}:\n${out}")
  endif()
endforeach()

# Sixteen cases a group, as the sanitizer run registers them: the configure changes only the registration.
build_scratch(${grouped} 16)
set(sixteen
    "group_cases[1]         Passed  Failed"
    "group_cases[Plain.Two] Passed  Passed"
    "early_ends[1]          Passed  Failed"
    "early_exit[no-cases]   Failed  Failed")
run_tests(${grouped} "")
expect_states(1 ${sixteen})
run_tests(${grouped} 1)
expect_states(2 ${sixteen})

# A test a case: the program that lists no case fails by name here too, and so does each case that ends
# its process early, naming itself.
set(single ${WORK_DIR}/build-single)
build_scratch(${single} 1)
set(cases
    "Plain.One                  Passed  Passed"
    "Plain.Two                  Passed  Passed"
    "Skipping.First             Skipped Skipped"
    "Skipping.Second            Skipped Skipped"
    "Typed/0.StartsAtZero       Passed  Passed"
    "Typed/1.StartsAtZero       Passed  Passed"
    "Forging.Skips              Skipped Skipped"
    "Forging.PrintsEveryMark    Passed  Failed"
    "Asked.FailsWhenAsked       Passed  Failed"
    "FailsThenExits.Before      Passed  Passed"
    "FailsThenExits.WithZero    Passed  Failed"
    "ExitsMidCase.Before        Passed  Passed"
    "ExitsMidCase.WithZero      Passed  Failed"
    "QuickExit.Before           Passed  Passed"
    "QuickExit.WithThree        Passed  Failed"
    "early_exit[no-cases]       Failed  Failed")
run_tests(${single} "")
expect_states(1 ${cases})
expect_costs(${single} "Plain.Two 30" "Plain.One -")
run_tests(${single} 1)
expect_states(2 ${cases})
foreach(ended "0 before their run was complete, in FailsThenExits.WithZero"
              "0 before their run was complete, in ExitsMidCase.WithZero"
              "3 before their run was complete, in QuickExit.WithThree")
  if(NOT out MATCHES "the process of the cases ended with status ${ended}")
    fail("a case that ended its process does not say so (\"ended with status ${ended}\"):\n${out}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
