# cmake -DGENERATOR=<generator> -DCOMPILER=<c++> [-DLAUNCHER=<compiler launcher>] -DQt6_DIR=<folder> -DGTest_DIR=<folder> -DTREE=<source tree>
#       -DWORK_DIR=<scratch folder> -P printers_test.cmake
#
# Configures the scratch project project/ in WORK_DIR and compiles each source of cases/ on its own:
# refused_<case>.cpp must fail with the message of printers.h's refusal (GoogleTest would dump the
# bytes of what it compares), compiles_<case>.cpp must compile. The refusal takes over a step of
# GoogleTest's internal search for a printer; another GoogleTest can stop it silently, which a refused
# case that compiles shows here. The tree's compiler launcher (the compiler cache) compiles the cases
# too: a case that compiles is taken from the cache when nothing it reads changed; a refused one, whose
# compile fails, is compiled each time.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/project -B ${WORK_DIR} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${COMPILER} "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}" -DQt6_DIR=${Qt6_DIR} -DGTest_DIR=${GTest_DIR} -DTREE=${TREE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scratch project does not configure (${rc}):\n${out}\n${err}")
endif()

file(GLOB cases RELATIVE ${CMAKE_CURRENT_LIST_DIR}/cases ${CMAKE_CURRENT_LIST_DIR}/cases/*.cpp)
set(refused 0)
set(compiled 0)
foreach(case IN LISTS cases)
  string(REGEX REPLACE "\\.cpp$" "" target "${case}")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target ${target} -j 1
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(target MATCHES "^refused_")
    math(EXPR refused "${refused} + 1")
    if(rc EQUAL 0)
      fail("${case} compiled: a type without a printer is no longer refused (another GoogleTest than printers.h was written for?)")
    elseif(NOT "${out}${err}" MATCHES "GoogleTest knows no printer for this type")
      fail("${case} failed to compile, but not with the printers' refusal:\n${out}${err}")
    endif()
  elseif(target MATCHES "^compiles_")
    math(EXPR compiled "${compiled} + 1")
    if(NOT rc EQUAL 0)
      fail("${case} does not compile:\n${out}${err}")
    endif()
  else()
    fail("${case}: a case is named refused_* or compiles_*")
  endif()
endforeach()
if(refused EQUAL 0 OR compiled EQUAL 0)
  fail("cases/ holds ${refused} refused and ${compiled} compiling cases; it needs both")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
