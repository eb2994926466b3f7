# cmake -DFEEDSUITE_CMAKE_DIR=<tree>/cmake -DGENERATOR=<generator> -DCOMPILER=<c++> -DPYTHON=<python3>
#       -DWORK_DIR=<scratch folder> -P batches_test.cmake
#
# The batches of a library (feedsuite_library, feedsuite_batch_sources, cmake/batch_names.py and
# cmake/compile_alone.py) on a scratch project: for each case its sources are written into the library's
# folder, and the build must pass, with a program that means what it means with every source alone, or
# stop naming the source (or header) and the name that a batch could make one source take from another.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)

# build_case(<case> <expected> <file> <text> [<file> <text>]...)
# <expected>: "" to pass; "alone <line>" to pass with <line> among the sources compiled alone (alone.txt);
# "syntax <text>" to build, and fail the compile of each batched source alone (compile_alone.py, with
# and without --syntax-only) saying <text>; else a text the refusal holds. A case that builds defines probe(),
# which the program returns: it must return what it returns with every source compiled alone
# (FEEDSUITE_LIBRARY_BATCH=1, the folder configured again), and every batched source must compile alone
# (but in a "syntax" case). The cases take turns in one scratch project and build folder, configured
# again for each (a configure that finds the compiler takes longer than a case's build).
set(source "${WORK_DIR}/source")
set(build "${WORK_DIR}/build")
file(COPY ${CMAKE_CURRENT_LIST_DIR}/project/ DESTINATION "${source}")
file(WRITE "${source}/lib/CMakeLists.txt" "feedsuite_library(lib)\n")
function(build_case case expected)
  file(GLOB old "${source}/lib/*.cpp" "${source}/lib/*.h")
  if(old)
    file(REMOVE ${old})
  endif()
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
  set(batches 8 1)
  if(expected MATCHES "^syntax ")
    set(batches 8)  # its sources do not build each alone
  endif()
  foreach(batch IN LISTS batches)
    execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${build}" -G ${GENERATOR}
                            -DCMAKE_CXX_COMPILER=${COMPILER} -DFEEDSUITE_CMAKE_DIR=${FEEDSUITE_CMAKE_DIR}
                            -DFEEDSUITE_LIBRARY_BATCH=${batch}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      fail("${case}: the scratch project does not configure (${rc}):\n${out}\n${err}")
      set(failures ${failures} PARENT_SCOPE)
      return()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(APPEND out "${err}")
    set(refusal TRUE)
    if(expected STREQUAL "" OR expected MATCHES "^(alone|syntax) ")
      set(refusal FALSE)
    endif()
    if(batch EQUAL 1)  # every source alone: what the probe means
      if(NOT rc EQUAL 0)
        fail("${case}: the sources do not build each alone:\n${out}")
      else()
        execute_process(COMMAND "${build}/probe" RESULT_VARIABLE meant)
        if(NOT returned STREQUAL meant)
          fail("${case}: the probe returns ${returned} built in batches, ${meant} with each source alone")
        endif()
      endif()
    elseif(NOT rc EQUAL 0)
      if(NOT refusal)
        fail("${case}: refused, though no batch can change what a source means:\n${out}")
      else()
        string(FIND "${out}" "${expected}" at)
        if(at LESS 0)
          fail("${case}: refused without saying \"${expected}\":\n${out}")
        endif()
      endif()
      break()  # nothing to compare
    elseif(refusal)
      fail("${case}: built, though a batch could change what a source means")
      execute_process(COMMAND "${build}/probe" RESULT_VARIABLE returned)  # compared with each alone
    else()
      execute_process(COMMAND "${build}/probe" RESULT_VARIABLE returned)
      foreach(mode --jobs=2 --syntax-only)  # a compile (through the cache), and a syntax-only one
        execute_process(COMMAND "${PYTHON}" "${FEEDSUITE_CMAKE_DIR}/compile_alone.py" "${build}" ${mode}
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        string(APPEND out "${err}")
        if(expected MATCHES "^syntax (.*)")
          string(FIND "${out}" "${CMAKE_MATCH_1}" at)
          if(rc EQUAL 0 OR at LESS 0)
            fail("${case}: the batched sources compiled alone (${mode}: ${rc}) without saying \"${CMAKE_MATCH_1}\":\n${out}")
          endif()
        elseif(NOT rc EQUAL 0 AND NOT out MATCHES "no batched source")
          fail("${case}: a batched source does not compile alone (${mode}):\n${out}")
        endif()
      endforeach()
      if(expected MATCHES "^alone (.*)")
        set(line "${CMAKE_MATCH_1}")
        file(STRINGS "${build}/lib/lib_batches/alone.txt" listed)
        if(NOT line IN_LIST listed)
          fail("${case}: \"${line}\" is not among the sources compiled alone: ${listed}")
        endif()
      endif()
    endif()
  endforeach()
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
# More ways a source's own name could take another's place, each a probe that returns 1 built in its
# batch and 2 with each source alone. A constexpr variable of a named namespace (internal linkage without
# "static") shadows the header's that the later source means.
build_case(constexpr "lib/a.cpp:1: \"scale\", which this source keeps to itself, is also spelled in lib/b.cpp"
  h.h "#pragma once\nconstexpr int scale = 2~\n"
  a.cpp "namespace lib { constexpr int scale = 1~ }\nnamespace lib { int a() { return scale~ } }\n"
  b.cpp "#include \"h.h\"\nnamespace lib { int scaled() { return scale~ } }\nint probe() { return lib::scaled()~ }\n")
# A static function that the call of a header's template finds by its argument's type: the source that
# instantiates the template spells no "grade", the header does.
build_case(argument_lookup "lib/a.cpp:2: \"grade\", which this source keeps to itself, is also spelled in lib/h.h (which lib/b.cpp includes)"
  h.h "#pragma once\nnamespace lib { struct Cell {}~ inline int grade(const Cell&) { return 2~ } }\ntemplate <class T> int gradeOf(T t) { return grade(t)~ }\n"
  a.cpp "#include \"h.h\"\nnamespace lib { static int grade(Cell&) { return 1~ } }\nint a() { lib::Cell c~ return lib::grade(c)~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return gradeOf(lib::Cell{})~ }\n")
# An indented macro definition, and an #undef of a header's macro: the source is compiled alone.
build_case(indented_define "alone lib/a.cpp: a macro defined or undefined, which a batch would carry to the sources after it (#define twice)"
  h.h "#pragma once\ninline int twice(int x) { return 2 * x~ }\n"
  a.cpp "#include \"h.h\"\n  #define twice(x) (x)\nint a() { return twice(1)~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return twice(1)~ }\n")
build_case(undef "alone lib/a.cpp: a macro defined or undefined, which a batch would carry to the sources after it (#undef level)"
  h.h "#pragma once\ninline int level() { return 1~ }\n#define level() 2\n"
  a.cpp "#include \"h.h\"\n#undef level\nint a() { return level()~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return level()~ }\n")
# A macro definition after a comment, which the configure does not see: the check refuses it.
build_case(define_after_comment "#define twice in a batched source"
  h.h "#pragma once\ninline int twice(int x) { return 2 * x~ }\n"
  a.cpp "#include \"h.h\"\n/* one */ #define twice(x) (x)\nint a() { return twice(1)~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return twice(1)~ }\n")
# A static inline function of a header that only the first source includes, beside the second source's
# own overload.
build_case(header_static "lib/h.h:2: \"grade\", which this header declares, is also spelled in lib/b.cpp"
  h.h "#pragma once\nstatic inline int grade(int) { return 1~ }\n"
  a.cpp "#include \"h.h\"\nint a() { return 3~ }\n"
  b.cpp "static int grade(long) { return 2~ }\nint probe() { return grade(1)~ }\nint other() { return grade(2L)~ }\n")
# A function of a header that only the first source includes, in a namespace the second one's code lies
# in: there it hides the function of the second one's header.
build_case(header_overload "lib/h.h:2: \"grade\", which this header declares, is also spelled in lib/b.cpp"
  h.h "#pragma once\nnamespace lib { inline int grade(int) { return 1~ } }\n"
  other.h "#pragma once\ninline int grade(long) { return 2~ }\n"
  a.cpp "#include \"h.h\"\nint a() { return lib::grade(3)~ }\n"
  b.cpp "#include \"other.h\"\nnamespace lib { int graded() { return grade(1)~ } }\nint probe() { return lib::graded()~ }\n")
# An attribute before "static".
build_case(attribute "lib/a.cpp:1: \"gradeOf\", which this source keeps to itself, is also spelled in lib/b.cpp"
  h.h "#pragma once\ninline int gradeOf(long) { return 2~ }\n"
  a.cpp "[[nodiscard]] static int gradeOf(int) { return 1~ }\nint a() { return gradeOf(1)~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return gradeOf(1)~ }\n")
# A function without "static" that no header declares is the source's own too, and so is an operator.
build_case(no_header "lib/a.cpp:1: \"scale\", which this source keeps to itself, is also spelled in lib/b.cpp"
  h.h "#pragma once\ninline int scale() { return 2~ }\n"
  a.cpp "namespace lib { int scale() { return 1~ } }\nint a() { return lib::scale()~ }\n"
  b.cpp "#include \"h.h\"\nnamespace lib { int scaled() { return scale()~ } }\nint probe() { return lib::scaled()~ }\n")
build_case(operator_no_header "lib/a.cpp:2: an operator this source keeps to itself"
  h.h "#pragma once\nnamespace lib { struct P { int x~ }~ inline bool operator<(const P& p, int n) { return p.x < n + 1~ } }\n"
  a.cpp "#include \"h.h\"\nnamespace lib { bool operator<(P&&, int) { return false~ } }\nint a() { return lib::P{5} < 1~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return lib::P{1} < 1 ? 2 : 1~ }\n")
# An alias of a named namespace, by "using" as by "typedef": there it hides the function of the
# header the second source means (which the first includes too: the name lies in another namespace).
build_case(using_alias "lib/a.cpp:2: \"Grade\", which this source keeps to itself, is also spelled in lib/b.cpp"
  h.h "#pragma once\ninline int Grade(long) { return 2~ }\n"
  a.cpp "#include \"h.h\"\nnamespace lib { using Grade = int~ int a() { return Grade(1)~ } }\n"
  b.cpp "#include \"h.h\"\nnamespace lib { int graded() { return Grade(1)~ } }\nint probe() { return lib::graded()~ }\n")
build_case(typedef "lib/a.cpp:2: \"Grade\", which this source keeps to itself, is also spelled in lib/b.cpp"
  h.h "#pragma once\ninline int Grade(long) { return 2~ }\n"
  a.cpp "#include \"h.h\"\nnamespace lib { typedef int Grade~ int a() { return Grade(1)~ } }\n"
  b.cpp "#include \"h.h\"\nnamespace lib { int graded() { return Grade(1)~ } }\nint probe() { return lib::graded()~ }\n")
# An overload of a header's function that a source adds in the function's namespace: in a batch it is
# the better match for the second source's call.
build_case(overload "lib/a.cpp:2: \"grade\", which this source keeps to itself, is also spelled in lib/b.cpp"
  h.h "#pragma once\nnamespace lib { inline int grade(int) { return 2~ } }\n"
  a.cpp "#include \"h.h\"\nnamespace lib { int grade(long) { return 1~ } }\nint a() { return lib::grade(1L)~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return lib::grade(2L)~ }\n")
# A function of a header defined in a source, its parameters named otherwise (in a function type too)
# and without the default argument: no overload.
build_case(header_function ""
  h.h "#pragma once\n#include <functional>\nnamespace lib { int apply(const std::function<int(int value)>& f, int n = 1)~ }\n"
  a.cpp "#include \"h.h\"\nnamespace lib { int apply(const std::function<int(int)>& g, int count) { return g(count)~ } }\n"
  b.cpp "#include \"h.h\"\nint probe() { return lib::apply([](int x) { return x~ }, 2)~ }\n")
# A source's specialisation of a header's class template for a type any source can name, explicit or
# partial: in a batch it is the template the sources after it instantiate.
build_case(specialisation "lib/a.cpp:2: a specialisation of \"Weight\""
  h.h "#pragma once\ntemplate <class T> struct Weight { static constexpr int value = 2~ }~\n"
  a.cpp "#include \"h.h\"\ntemplate <> struct Weight<int> { static constexpr int value = 1~ }~\nint a() { return Weight<int>::value~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return Weight<int>::value~ }\n")
build_case(partial_specialisation "lib/a.cpp:2: a specialisation of \"Weight\""
  h.h "#pragma once\ntemplate <class T> struct Weight { static constexpr int value = 2~ }~\n"
  a.cpp "#include \"h.h\"\ntemplate <class T>\nstruct Weight<T*> { static constexpr int value = 1~ }~\nint a() { return Weight<int*>::value~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return Weight<int*>::value~ }\n")
# The same in a header of the tree that only the first source includes.
build_case(header_specialisation "lib/h2.h:3: a specialisation of \"Weight\" for no type this header declares"
  h.h "#pragma once\ntemplate <class T> struct Weight { static constexpr int value = 2~ }~\n"
  h2.h "#pragma once\n#include \"h.h\"\ntemplate <> struct Weight<int> { static constexpr int value = 1~ }~\n"
  a.cpp "#include \"h2.h\"\nint a() { return Weight<int>::value~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return Weight<int>::value~ }\n")
# A specialisation for a type of the source's own: no other source can instantiate it.
build_case(own_specialisation ""
  h.h "#pragma once\ntemplate <class T> struct Weight { static constexpr int value = 2~ }~\n"
  a.cpp "#include \"h.h\"\nnamespace { struct Heavy {}~ }\ntemplate <> struct Weight<Heavy> { static constexpr int value = 1~ }~\nint a() { return Weight<Heavy>::value~ }\n"
  b.cpp "#include \"h.h\"\nint probe() { return Weight<int>::value~ }\n")
# The enumerators of an unscoped enumeration of a named namespace are names of that namespace: there
# one hides the header's constant the second source means.
build_case(namespace_enumerator "lib/a.cpp:2: \"Plain\", which this source keeps to itself, is also spelled in lib/b.cpp"
  h.h "#pragma once\nconstexpr int Plain = 2~\n"
  a.cpp "#include \"h.h\"\nnamespace lib { enum Look { Missing, Plain }~ int a() { return Plain~ } }\n"
  b.cpp "#include \"h.h\"\nnamespace lib { int plain() { return Plain~ } }\nint probe() { return lib::plain()~ }\n")
# What passes: names of their own, one using-declaration in both, members (declared in a header or in
# the other source, used in their class) and qualified names of the same spelling, scoped enumerators of
# another's name, a parameter's, and a source with a macro (compiled alone, with its reason).
build_case(distinct "alone lib/c.cpp: a macro defined or undefined, which a batch would carry to the sources after it (#define TWICE)"
  a.cpp "#include <algorithm>\nusing std::max~\nnamespace {\nint pad(int n) { return n + 1~ }\nstruct Row { int pad~ }~\nenum class Look { Missing, Plain }~\n}\nint a() { return max(pad(1), Row{2}.pad) + int(Look::Plain)~ }\n"
  cell.h "struct Cell { int pad = 0~ }~\n"
  b.cpp "#include <algorithm>\n#include \"cell.h\"\nusing std::max~\nstruct Tile { int pad = 2~ int padded() const { return pad~ } int twice() const~ }~\nint Tile::twice() const { return 2 * pad~ }\nenum class Mode { Missing }~\nint Missing(int n) { return n~ }\nint probe() { Cell c~ return max(c.pad, 1) + Tile{}.padded() + Tile{}.twice() + Missing(0)~ }\nint widened(int pad) { return pad + 1~ }\n"
  c.cpp "#define TWICE(x) ((x) * 2)\nnamespace { int pad(int n) { return TWICE(n)~ } }\nint c() { return pad(1)~ }\n")
# A source that lacks an include the source before it in its batch makes: it builds in its batch, and
# the syntax-only compile of each batched source alone names it.
build_case(missing_include "syntax lib/b.cpp: does not compile alone"
  a.cpp "#include <string>\nint a() { return int(std::string(\"a\").size())~ }\n"
  b.cpp "int probe() { return int(std::string(\"ab\").size())~ }\n")

# The check reads the headers the sources include again when one changes, though no source does: the
# header of header_static, without its function first, then with it.
build_case(header_changed ""
  h.h "#pragma once\n"
  a.cpp "#include \"h.h\"\nint a() { return 3~ }\n"
  b.cpp "static int grade(long) { return 2~ }\nint probe() { return grade(1)~ }\nint other() { return grade(2L)~ }\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${build}" -DFEEDSUITE_LIBRARY_BATCH=8 OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" RESULT_VARIABLE before OUTPUT_QUIET ERROR_QUIET)
file(WRITE "${source}/lib/h.h" "#pragma once\nstatic inline int grade(int) { return 1; }\n")
execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" RESULT_VARIABLE after OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}${err}" "lib/h.h:2: \"grade\", which this header declares" at)
if(NOT before EQUAL 0 OR after EQUAL 0 OR at LESS 0)
  fail("header_changed: built before the header changed: ${before}, after: ${after}, without refusing its \"grade\":\n${out}${err}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
