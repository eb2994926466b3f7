# cmake -DGATE=<check_warnings.cmake> -DGENERATOR=<generator> -DCOMPILER=<c++> -DWORK_DIR=<scratch folder>
#       -P side_doors_test.cmake
#
# The warnings gate on a scratch project (side_doors/, configured with the tree's generator and compiler, not built)
# in which each of its sources reaches the compiler in its own way: the gate fails, and names every
# source whose line turns warnings off or lacks them, with the reason, and no other.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/side_doors -B ${WORK_DIR} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${COMPILER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scratch project does not configure (${rc}):\n${out}\n${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DCOMPILE_COMMANDS=${WORK_DIR}/compile_commands.json
                        -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/side_doors -P ${GATE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  fail("the gate passed a project with warnings turned off:\n${out}${err}")
endif()

# Each source, and what the gate says of its line ("" for one it must pass).
set(cases
  "plain|"
  "kept_not_error|"
  "source_options|turns warnings off with -w"
  "appended_cxx_flags|turns warnings off with -w"
  "linked_interface|turns warnings off with -w"
  "target_compile_flags|turns warnings off with -w"
  "source_compile_flags|turns warnings off with --no-warnings"
  "generator_expression|turns warnings off with -Wno-unused-parameter"
  "no_error|turns warnings off with -Wno-error"
  "without_extra|lacks -Wextra"
  "system_headers|for system headers (-isystem)")
set(named 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 source)
  list(LENGTH parts length)
  set(reason "")
  if(length GREATER 1)
    list(GET parts 1 reason)
  endif()
  string(REGEX MATCH "[^\n]*/${source}\\.cpp: [^\n]*" line "${err}")
  if(reason STREQUAL "")
    if(line)
      fail("the gate refused ${source}.cpp, whose line keeps every warning: ${line}")
    endif()
  else()
    math(EXPR named "${named} + 1")
    string(FIND "${line}" "${reason}" at)
    if(at LESS 0)
      fail("the gate did not say of ${source}.cpp \"${reason}\":\n${err}")
    endif()
  endif()
endforeach()
# No other line is named.
string(REGEX MATCHALL "\\.cpp: " lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL named)
  fail("the gate named ${count} sources, ${named} expected:\n${err}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
