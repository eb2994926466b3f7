# cmake -DFEEDSUITE_CMAKE_DIR=<tree>/cmake -DGENERATOR=<generator> -DCOMPILER=<c++> -DWORK_DIR=<scratch folder>
#       -P batches_test.cmake
#
# The batches of a library (feedsuite_library, feedsuite_batch_sources and cmake/batch_names.py) on a
# scratch project: for each case its sources are written into the library's folder, and the build must
# pass, or stop naming the source and the name that a batch could make one source take from another.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)

# build_case(<case> <expected: "" to pass, else a text the refusal holds> <file> <text> [<file> <text>]...)
function(build_case case expected)
  set(source "${WORK_DIR}/${case}/source")
  file(COPY ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/project/ DESTINATION "${source}")
  file(WRITE "${source}/lib/CMakeLists.txt" "feedsuite_library(lib)\n")
  set(files ${ARGN})
  list(LENGTH files n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET files ${i} name)
    list(GET files ${j} text)
    string(REPLACE "~" ";" text "${text}")  # the texts spell ";" as "~", which a list would split at
    file(WRITE "${source}/lib/${name}" "${text}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${WORK_DIR}/${case}/build" -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${COMPILER} -DFEEDSUITE_CMAKE_DIR=${FEEDSUITE_CMAKE_DIR}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("${case}: the scratch project does not configure (${rc}):\n${out}\n${err}")
    set(failures ${failures} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK_DIR}/${case}/build"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(APPEND out "${err}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      fail("${case}: refused, though no source can take another's names:\n${out}")
    endif()
  elseif(rc EQUAL 0)
    fail("${case}: built, though a batch could change what a source means")
  else()
    string(FIND "${out}" "${expected}" at)
    if(at LESS 0)
      fail("${case}: refused without saying \"${expected}\":\n${out}")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Two sources, each with a function of its own of one name and another parameter: alone each calls its
# own; in one batch the second's call kindOf(1) would take the first's kindOf(int).
build_case(overloads "lib/b.cpp:1: \"kindOf\", which this source keeps to itself, is also spelled in"
  a.cpp "namespace {\nint kindOf(int) { return 1~ }\n}  // namespace\nint aKind() { return kindOf(1)~ }\n"
  b.cpp "static int kindOf(double) { return 2~ }\nint bKind() { return kindOf(1)~ }\n")
# A using-declaration at file scope brings its name to the sources after it.
build_case(using_declaration "\"count\", which this source keeps to itself"
  a.cpp "#include <algorithm>\nusing std::count~\nint ones(const int* p) { return int(count(p, p + 2, 1))~ }\n"
  b.cpp "int count(long n) { return int(n)~ }\nint counted() { return count(2L)~ }\n")
# A namespace alias, and an enumerator of a source's own enumeration.
build_case(alias "\"fs\", which this source keeps to itself"
  a.cpp "#include <filesystem>\nnamespace fs = std::filesystem~\nbool here() { return fs::exists(\".\")~ }\n"
  b.cpp "namespace fs { int size() { return 1~ } }\nint sized() { return fs::size()~ }\n")
build_case(enumerator "\"Missing\", which this source keeps to itself"
  a.cpp "namespace {\nenum Look { Missing, Plain }~\n}\nint look() { return Missing~ }\n"
  b.cpp "int Missing(int) { return 0~ }\nint missing() { return Missing(1)~ }\n")
# An operator a source keeps to itself, and a using-directive not at the start of its line.
build_case(operator "an operator this source keeps to itself"
  a.cpp "namespace {\nstruct P { int x~ }~\nbool operator<(P a, P b) { return a.x < b.x~ }\n}\nbool less() { return P{1} < P{2}~ }\n"
  b.cpp "int b() { return 2~ }\n")
build_case(directive "a using-directive at namespace scope"
  a.cpp "namespace inner { int one() { return 1~ } }\n  using namespace inner~\nint a() { return one()~ }\n"
  b.cpp "int b() { return 2~ }\n")
# What passes: names of their own, one using-declaration in both, members and qualified names of the
# same spelling, and a source with a macro (compiled alone, with its reason).
build_case(distinct ""
  a.cpp "#include <algorithm>\nusing std::max~\nnamespace {\nint pad(int n) { return n + 1~ }\nstruct Row { int pad~ }~\n}\nint a() { return max(pad(1), Row{2}.pad)~ }\n"
  cell.h "struct Cell { int pad = 0~ }~\n"
  b.cpp "#include <algorithm>\n#include \"cell.h\"\nusing std::max~\nint b() { Cell c~ return max(c.pad, 1)~ }\n"
  c.cpp "#define TWICE(x) ((x) * 2)\nnamespace { int pad(int n) { return TWICE(n)~ } }\nint c() { return pad(1)~ }\n")
set(alone "${WORK_DIR}/distinct/build/lib/lib_batches/alone.txt")
if(EXISTS "${alone}")
  file(READ "${alone}" listed)
  if(NOT listed STREQUAL "lib/c.cpp: a using-directive or a macro definition at file scope (#define TWICE)\n")
    fail("distinct: the sources compiled alone are listed as\n${listed}")
  endif()
else()
  fail("distinct: no list of the sources compiled alone")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
