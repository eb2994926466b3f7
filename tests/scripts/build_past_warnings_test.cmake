# cmake -DTREE=<source tree> -DWORK_DIR=<scratch folder> -P build_past_warnings_test.cmake
#
# The build of the commands a user runs to get the program (build_past_warnings, scripts/build_env.sh) on
# a scratch project, with a compiler that warns where the tree's does not (-Wfloat-equal added through
# CXXFLAGS, as a newer compiler would warn): the build goes on past the warning and names it; with
# WERROR=ON (CI) it stops; a source that does not compile stops it either way, without a second build.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/warning_project/ DESTINATION ${WORK_DIR}/source)

# build(<case> <WERROR or "">, <cmake option>): runs the build in a folder of its own; rc and out are set.
macro(build case werror option)
  set(env_werror "--unset=WERROR")
  if(NOT "${werror}" STREQUAL "")
    set(env_werror "WERROR=${werror}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_werror} CXXFLAGS=-Wfloat-equal JOBS=2
                          bash -c "here='${WORK_DIR}/source' && . '${TREE}/scripts/build_env.sh' && build_past_warnings '${WORK_DIR}/${case}' compares ${option}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  string(APPEND out "${err}")
endmacro()

build(user "" -DBROKEN=OFF)
if(NOT rc EQUAL 0)
  fail("the user's build stopped on a warning of another compiler (${rc}):\n${out}")
endif()
if(NOT out MATCHES "built past the warnings of [^\n]*: -Wfloat-equal \\(1\\)")
  fail("the user's build does not say which warning it met:\n${out}")
endif()
if(NOT EXISTS "${WORK_DIR}/user/libcompares.a")
  fail("the user's build made no library")
endif()

# Stopped, without a second build: "<case>|<WERROR>|<cmake option>|<what stops it>".
foreach(case IN ITEMS "ci|ON|-DBROKEN=OFF|with WERROR=ON, a warning" "broken||-DBROKEN=ON|an error that is no warning")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 werror)
  list(GET case 2 option)
  list(GET case 3 what)
  build(${name} "${werror}" ${option})
  if(rc EQUAL 0)
    fail("${what} left the build passed:\n${out}")
  endif()
  if(out MATCHES "building again")
    fail("${what} made a second build:\n${out}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
