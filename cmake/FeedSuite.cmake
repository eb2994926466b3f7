# The folder of this file, where the scripts it runs lie.
set(_feedsuite_cmake_dir "${CMAKE_CURRENT_LIST_DIR}")

# Precompiled headers. Most of a compile of the tree goes to the headers outside it (Qt's, GoogleTest's,
# the standard library's), which every unit parses again. The libraries take one precompiled header, the
# test programs another (feedsuite_precompiled_headers, feedsuite_test_code): CMake's
# target_precompile_headers on one target of each kind, which the others take as it is (REUSE_FROM), so
# that each is compiled once per build folder. A unit that takes one includes it first
# ("-include <build>/CMakeFiles/<target>.dir/cmake_pch.hxx", which includes the listed headers, and
# -Winvalid-pch): GCC then loads the parsed headers instead of reading them, and -Winvalid-pch (an error
# under -Werror) tells when it cannot, so a unit never silently parses them again. GCC takes a
# precompiled header only where the macros it was made with stand alike, so the target that makes it has
# the fewest definitions of the targets that take it (a definition it lacks is harmless while its headers
# never name the macro). What it holds is seen by every unit that takes it, at every place of a batch and
# alone (cmake/compile_alone.py compiles each batched source alone with it): a source need not spell an
# include of a header it holds, and a batch cannot change what such a header declares. The top
# CMakeLists.txt empties CMAKE_PCH_PROLOGUE, the "#pragma GCC system_header" CMake would put before the
# includes, which would make a header of the tree listed there a system header, whose warnings GCC does not
# report; the warnings gate (cmake/check_warnings.cmake) reads the generated header and refuses a line in
# it but its includes. A source of a library that the library compiles itself (not through a batch) and
# that defines or undefines a macro before its first include (to change what a header declares:
# QT_USE_QSTRINGBUILDER) is compiled without the precompiled header, which would have read that header
# before the definition; so are the sources a library names ALONE (the simplex kernel's, which include no
# Qt header and spell names that Qt's headers make macros: slots). A batched source never is: a source
# that defines or undefines a macro is compiled alone (feedsuite_batch_sources). A source of a program
# that takes the test programs' precompiled header takes it whatever it defines (none defines a macro
# before its first include); the units feedsuite_build_paths generates take none (they are compiled apart
# from their target: below). The compiler cache keeps a unit that takes a precompiled header only when told to
# (sloppiness pch_defines,time_macros, which scripts/build_env.sh sets: it cannot see the definitions or
# time macros the header holds) and keys it on the precompiled header's bytes, which the cache also
# keeps: a build in another folder takes the same header from the cache and, with it, every unit that
# includes it, since each generated header names what it includes as it reads in any folder (a header of
# the tree by its path below the tree, found through the tree's include folder). With
# CMAKE_DISABLE_PRECOMPILE_HEADERS the same headers are simply not included first.

# feedsuite_precompiled_headers(<target> <header>...): <target> precompiles the headers, each outside the
# tree (<QString>) or a header of the tree by its path, and every library feedsuite_library makes after
# this call takes its precompiled header. <target> is made by the caller, with the options the libraries
# share and the fewest definitions among them.
function(feedsuite_precompiled_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  set_property(GLOBAL PROPERTY FEEDSUITE_LIBRARY_PRECOMPILED ${target})
endfunction()

# _feedsuite_skip_precompiled(<source>...): the sources that define or undefine a macro before their first
# include are compiled without the precompiled header of their target.
function(_feedsuite_skip_precompiled)
  foreach(_s IN LISTS ARGN)
    file(STRINGS "${_s}" _directives REGEX "^[ \t]*#[ \t]*(include|define|undef)[ \t]")
    list(LENGTH _directives _n)
    if(_n GREATER 0)
      list(GET _directives 0 _first)
      if(_first MATCHES "^[ \t]*#[ \t]*(define|undef)")
        set_source_files_properties("${_s}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()

# feedsuite_library(<name> [DEPS <targets>...] [ALONE <sources>... BECAUSE <reason>])
# Builds the library of the calling folder from every .cpp/.h below it (recursively), so that adding a
# source file needs no edit here. A folder without sources yet becomes an interface library. The sources
# named by ALONE (relative to the folder) are compiled each on its own, for the reason BECAUSE gives,
# which the build folder's list of such sources states (below).
function(feedsuite_library name)
  cmake_parse_arguments(ARG "" "BECAUSE" "DEPS;ALONE" ${ARGN})
  if(ARG_ALONE AND NOT ARG_BECAUSE)
    message(FATAL_ERROR "feedsuite_library(${name} ... ALONE ...): say why with BECAUSE <reason>")
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(_has_cpp FALSE)
  foreach(_s IN LISTS _sources)
    if(_s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(_has_cpp)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    set(_compiled ${_sources})
    list(FILTER _compiled INCLUDE REGEX "\\.cpp$")
    set(_alone "")
    foreach(_a IN LISTS ARG_ALONE)
      get_filename_component(_a "${_a}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      if(NOT _a IN_LIST _compiled)
        message(FATAL_ERROR "feedsuite_library(${name} ... ALONE ${_a}): not a source of the library")
      endif()
      list(APPEND _alone ALONE "${_a}" "${ARG_BECAUSE}")
    endforeach()
    feedsuite_batch_sources(${name} ${FEEDSUITE_LIBRARY_BATCH} ${_alone} ${_compiled})
    get_property(_precompiled GLOBAL PROPERTY FEEDSUITE_LIBRARY_PRECOMPILED)
    if(_precompiled)
      target_precompile_headers(${name} REUSE_FROM ${_precompiled})
      # Only the sources the target still compiles itself: a batched one is compiled through its batch.
      get_target_property(_listed ${name} SOURCES)
      set(_own "")
      foreach(_s IN LISTS _compiled)
        if(_s IN_LIST _listed)
          list(APPEND _own "${_s}")
        endif()
      endforeach()
      _feedsuite_skip_precompiled(${_own})
      # The sources named by ALONE compile as they are written, without it too.
      foreach(_a IN LISTS ARG_ALONE)
        set_source_files_properties("${_a}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endforeach()
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The sources of one folder are compiled several to one unit, FEEDSUITE_LIBRARY_BATCH of a library's and
# FEEDSUITE_TEST_BATCH of a test program's: a source spends most of its compile in the headers it shares
# with the others of its folder (Qt's, GoogleTest's, the library's) and in the code made from their inline
# functions, which a batch makes once (eight library sources compile in a third of the time they take
# alone). A batch is a generated source that includes its sources by their path below the source tree
# (found through the tree's include folder), so that it reads the same in a build of the tree in any
# folder and the compiler cache serves it there. 1 compiles every source alone (quicker to rebuild while
# one source is worked on). What a source declares at file scope, and what the headers it includes
# declare, is seen by the sources after it in its batch: a test source keeps its names in a namespace of
# its own (tests/README.md, checked here); the names a library source keeps to itself are spelled by no
# other source of its folder (cmake/batch_names.py, run before the batches compile: docs/design.md).
# cmake/compile_alone.py compiles each batched source alone, with its batch's compile line (and so its
# precompiled header), so that one that compiles only after its batch-mates' includes is found before the
# batches shift; CI runs it syntax only (--syntax-only), a compile that the cache cannot keep but that
# costs about half of a compile to an object with the precompiled header.
set(FEEDSUITE_LIBRARY_BATCH 8 CACHE STRING "Library sources of one folder compiled in one unit (1: each alone)")
set(FEEDSUITE_TEST_BATCH 8 CACHE STRING "Test sources of one folder compiled in one unit (1: each alone)")

# feedsuite_batch_sources(<target> <size> [OWN_NAMESPACES] [ALONE <source> <reason>]... <sources>...)
# Compiles the given .cpp sources of the target in batches of <size> (consecutive by name, never across
# folders); they leave the target's list of sources, its batches take their place. A source is compiled
# alone only for a reason, which <build>/<target>_batches/alone.txt states ("<source>: <reason>"): it
# includes its moc output ("x.moc"), as AUTOMOC expects; it defines or undefines a macro (a line that
# starts with #define or #undef, blanks before them or not); without OWN_NAMESPACES, a line of it starts
# with a using-directive; it is the only one of its folder; or the target names it with ALONE and a
# reason. With OWN_NAMESPACES, every *_test.cpp must keep its body in a namespace named after it;
# without, the batched sources' own names are checked before they compile (cmake/batch_names.py).
function(feedsuite_batch_sources target size)
  set(_list_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  if(size LESS 2)
    file(REMOVE_RECURSE "${_list_dir}")
    return()
  endif()
  cmake_parse_arguments(ARG "OWN_NAMESPACES" "" "" ${ARGN})
  set(_sources "")
  set(_chosen "")  # source;reason pairs of ALONE
  list(LENGTH ARG_UNPARSED_ARGUMENTS _argc)
  set(_i 0)
  while(_i LESS _argc)
    list(GET ARG_UNPARSED_ARGUMENTS ${_i} _a)
    if(_a STREQUAL "ALONE")
      math(EXPR _j "${_i} + 1")
      math(EXPR _k "${_i} + 2")
      list(GET ARG_UNPARSED_ARGUMENTS ${_j} _src)
      list(GET ARG_UNPARSED_ARGUMENTS ${_k} _why)
      get_filename_component(_src "${_src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      set(_reason_${_src} "${_why}")
      math(EXPR _i "${_i} + 3")
    else()
      list(APPEND _sources "${_a}")
      math(EXPR _i "${_i} + 1")
    endif()
  endwhile()
  list(SORT _sources)
  set(_alone_text "")
  set(_dirs "")
  foreach(_s IN LISTS _sources)
    get_filename_component(_dir "${_s}" DIRECTORY)
    set(_why "")
    file(STRINGS "${_s}" _moc REGEX "^#include \"[^\"]*\\.moc\"")
    if(DEFINED _reason_${_s})
      set(_why "${_reason_${_s}}")
    elseif(_moc)
      set(_why "it includes its moc output")
    else()
      # A macro a source defines or undefines, wherever it stands, would reach the sources after it in its
      # batch (and one set before the first include would miss the headers read before it); so would a
      # library source's using-directive at file scope (a test source's stay in its own namespace). The
      # check of the names (cmake/batch_names.py) refuses what these lines do not catch.
      set(_pattern "^[ \t]*#[ \t]*(define|undef)[ \t]")
      if(NOT ARG_OWN_NAMESPACES)
        set(_pattern "^using namespace |${_pattern}")
      endif()
      file(STRINGS "${_s}" _leaks REGEX "${_pattern}")
      if(_leaks)
        list(GET _leaks 0 _leak)
        if(_leak MATCHES "^using namespace ([A-Za-z0-9_:]+)")
          set(_why "a using-directive at file scope, which a batch would carry to the sources after it (using namespace ${CMAKE_MATCH_1})")
        else()
          string(REGEX MATCH "(define|undef)[ \t]+[A-Za-z0-9_]+" _leak "${_leak}")
          string(REGEX REPLACE "[ \t]+" " " _leak "${_leak}")
          set(_why "a macro defined or undefined, which a batch would carry to the sources after it (#${_leak})")
        endif()
      endif()
    endif()
    # A test source of a batch keeps its names in a namespace of its own (tests/README.md): two sources'
    # helpers of one name would clash or, worse, one's overload be taken by the other.
    get_filename_component(_stem "${_s}" NAME_WE)
    if(ARG_OWN_NAMESPACES AND _why STREQUAL "" AND _stem MATCHES "_test$")
      file(STRINGS "${_s}" _own REGEX "^namespace ${_stem} {")
      if(NOT _own)
        message(FATAL_ERROR "${_s} is compiled in a batch with the other test sources of its folder: put its "
                            "body in \"namespace { namespace ${_stem} {\" (tests/README.md)")
      endif()
    endif()
    file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_s}")
    if(_why STREQUAL "")
      string(MD5 _key "${_dir}")
      if(NOT _key IN_LIST _dirs)
        list(APPEND _dirs ${_key})
        set(_in_${_key} "")
      endif()
      list(APPEND _in_${_key} "${_s}")
    else()
      string(APPEND _alone_text "${_rel}: ${_why}\n")
    endif()
  endforeach()
  # The batched sources of each folder in as few batches as <size> allows, of sizes that differ by one at
  # most (nine sources make batches of five and four, not of eight and one).
  set(_count 0)
  set(_written "")
  set(_batched_all "")
  foreach(_key IN LISTS _dirs)
    set(_left ${_in_${_key}})
    list(LENGTH _left _n)
    if(_n EQUAL 1)
      file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_left}")
      string(APPEND _alone_text "${_rel}: the only source of its folder that a batch could take\n")
      continue()
    endif()
    math(EXPR _batches "(${_n} + ${size} - 1) / ${size}")
    while(_n GREATER 0)
      math(EXPR _take "(${_n} + ${_batches} - 1) / ${_batches}")
      list(SUBLIST _left 0 ${_take} _batch)
      if(_take LESS _n)
        list(SUBLIST _left ${_take} -1 _left)
      endif()
      math(EXPR _n "${_n} - ${_take}")
      math(EXPR _batches "${_batches} - 1")
      math(EXPR _count "${_count} + 1")
      set(_unit "${_list_dir}/batch_${_count}.cpp")
      set(_text "// Generated by feedsuite_batch_sources (cmake/FeedSuite.cmake): sources compiled as one unit.\n")
      foreach(_b IN LISTS _batch)
        file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_b}")
        string(APPEND _text "#include \"${_rel}\"\n")
      endforeach()
      feedsuite_write_if_changed("${_unit}" "${_text}")
      target_sources(${target} PRIVATE "${_unit}")
      list(APPEND _written "${_unit}")
      list(APPEND _batched_all ${_batch})
    endwhile()
  endforeach()
  # The batched sources leave the target's own list (a property of the source, such as HEADER_FILE_ONLY,
  # would hold for every target of the folder, a helper program that compiles one of them too).
  if(_batched_all)
    get_target_property(_listed ${target} SOURCES)
    list(REMOVE_ITEM _listed ${_batched_all})
    set_property(TARGET ${target} PROPERTY SOURCES ${_listed})
  endif()
  feedsuite_write_if_changed("${_list_dir}/alone.txt" "${_alone_text}")
  # Batches of an earlier configure that are no longer made (a source removed or moved).
  file(GLOB _old "${_list_dir}/batch_*.cpp")
  foreach(_o IN LISTS _old)
    if(NOT _o IN_LIST _written)
      file(REMOVE "${_o}")
    endif()
  endforeach()
  # The names a batched library source keeps to itself, checked before any batch of the target compiles
  # and again whenever one of its sources, or a header of the tree they include (listed by the check in
  # its depfile), changes.
  if(NOT ARG_OWN_NAMESPACES AND _written)
    set(_stamp "${_list_dir}/names.checked")
    add_custom_command(OUTPUT "${_stamp}"
      COMMAND "${Python3_EXECUTABLE}" "${_feedsuite_cmake_dir}/batch_names.py" "${_stamp}" "${PROJECT_SOURCE_DIR}"
              ${_batched_all}
      DEPENDS "${_feedsuite_cmake_dir}/batch_names.py" ${_batched_all}
      DEPFILE "${_stamp}.d"
      COMMENT "Checking the names the batched sources of ${target} keep to themselves"
      VERBATIM)
    add_custom_target(${target}_batch_names DEPENDS "${_stamp}")
    add_dependencies(${target} ${target}_batch_names)
  endif()
endfunction()

# feedsuite_write_if_changed(<file> <text>): writes the file only when its text changes, so that a
# configure rebuilds nothing whose sources stay.
function(feedsuite_write_if_changed file text)
  file(WRITE "${file}.new" "${text}")
  configure_file("${file}.new" "${file}" COPYONLY)
  file(REMOVE "${file}.new")
endfunction()

# feedsuite_build_paths(<target> <name> <value> [<name> <value>]...)
# Defines the named constants of tests/common/build_paths.h (a folder or program of this build, the value
# may be a generator expression such as $<TARGET_FILE:x>) in one source generated for the target, in
# place of definitions on every compile line: a compile line that names no folder is the same in a build
# of the tree in another folder, and the compiler cache serves it there. The generated source names this
# build's folders, so a clone in another folder compiles it again: it includes nothing (the definitions
# need no declaration before them), and it is compiled as an object library of its own, whose objects the
# target takes, with none of the target's options: no precompiled header (the test programs' is 200 MB,
# which GCC loads whole for each unit that takes it) and no header forced in (printers.h). The warnings
# gate refuses a unit of the build folder that names its folders and takes a precompiled header.
function(feedsuite_build_paths target)
  set(_args ${ARGN})
  list(LENGTH _args _n)
  math(EXPR _odd "${_n} % 2")
  if(_n EQUAL 0 OR _odd)
    message(FATAL_ERROR "feedsuite_build_paths(${target} ...): pairs of a name and a value expected")
  endif()
  math(EXPR _last "${_n} - 2")
  set(_text "")
  foreach(_i RANGE 0 ${_last} 2)
    math(EXPR _j "${_i} + 1")
    list(GET _args ${_i} _name)
    list(GET _args ${_j} _value)
    string(APPEND _text "extern const char ${_name}[] = \"${_value}\";\n")
  endforeach()
  get_property(_count TARGET ${target} PROPERTY FEEDSUITE_BUILD_PATHS_COUNT)
  if(NOT _count)
    set(_count 0)
  endif()
  math(EXPR _count "${_count} + 1")
  set_property(TARGET ${target} PROPERTY FEEDSUITE_BUILD_PATHS_COUNT ${_count})
  set(_unit ${target}_build_paths_${_count})
  set(_out "${CMAKE_CURRENT_BINARY_DIR}/${_unit}.cpp")
  file(GENERATE OUTPUT "${_out}" CONTENT
       "// Generated by feedsuite_build_paths (cmake/FeedSuite.cmake): constants of tests/common/build_paths.h.\nnamespace buildpaths {\n${_text}}  // namespace buildpaths\n")
  add_library(${_unit} OBJECT "${_out}")
  set_target_properties(${_unit} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${_unit}>)
endfunction()

# feedsuite_tests(<library>)
# One test executable per library: every *_test.cpp in tests/<library>/, run by ctest. Sources below a
# helpers/ folder are left out: they are small programs of their own that the tests start.
function(feedsuite_tests lib)
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _tests EXCLUDE REGEX "/helpers/")
  set(_has_cpp FALSE)
  foreach(_s IN LISTS _tests)
    if(_s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    return()
  endif()
  set(_exe ${lib}_tests)
  add_executable(${_exe} ${_tests})
  target_link_libraries(${_exe} PRIVATE ${lib} feedsuite_test_main GTest::gtest GTest::gmock feedsuite_glpk)
  feedsuite_test_program(${_exe})
  set(_compiled ${_tests})
  list(FILTER _compiled INCLUDE REGEX "\\.cpp$")
  feedsuite_batch_sources(${_exe} ${FEEDSUITE_TEST_BATCH} OWN_NAMESPACES ${_compiled})
  feedsuite_discover_tests(${_exe})
endfunction()

# The test programs' own code (every target below tests/: the test programs, the test main, the helper
# programs the tests start) is compiled at -Og in the optimised build types, where the rest of the tree
# takes the build type's level (-O2, -O1 in the sanitizer build): a test source spends most of its compile
# in the code GoogleTest's checks expand to, which the optimiser of -O2 takes about twice as long over as
# -Og does (and under the sanitizers' instrumentation more), while the tests' run time goes to the code
# they test and to the processes and windows they wait on. -Og keeps the warnings of the flow analysis
# (-Wmaybe-uninitialized) and debug information a debugger follows. A Debug build keeps -O0; an empty
# value keeps the build type's level for the tests too. The product's own inline and template code still
# runs as the libraries compiled it: their copies win at the link (feedsuite_product_copies_first).
set(FEEDSUITE_TEST_OPTIMIZATION "-Og" CACHE STRING "Optimisation of the tests' own code outside Debug builds (empty: the build type's)")

# feedsuite_test_code(): the targets of the calling folder and the folders below it compile at
# FEEDSUITE_TEST_OPTIMIZATION (after the build type's level, which it overrides).
function(feedsuite_test_code)
  if(FEEDSUITE_TEST_OPTIMIZATION)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${FEEDSUITE_TEST_OPTIMIZATION}>")
  endif()
endfunction()

# feedsuite_test_program(<target> [INCLUDED]): a target that links the test main (a test program, a
# helper program the tests start that uses GoogleTest, a benchmark driving the program as the tests do)
# compiles its sources with tests/common/printers.h first, as the test main does: through the test main's
# precompiled header, which holds it first, or by -include with INCLUDED (a target compiled with other
# options than the test main's, whose precompiled header GCC would refuse) or without precompiled headers
# (CMAKE_DISABLE_PRECOMPILE_HEADERS).
function(feedsuite_test_program target)
  cmake_parse_arguments(ARG "INCLUDED" "" "" ${ARGN})
  if(ARG_INCLUDED OR CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/common/printers.h)
  else()
    target_precompile_headers(${target} REUSE_FROM feedsuite_test_main)
  endif()
  set_property(GLOBAL APPEND PROPERTY FEEDSUITE_TEST_PROGRAMS ${target})
endfunction()

# The product's inline and template code as the libraries ship it, in every program of the tests.
# An inline function or a template's function that a library's source and a test's source both use is
# compiled in both, at the library's level (-O2) and at the test's (-Og), each copy in a group of its own
# name; the linker keeps the first copy it meets and drops the others, and the library's own calls then
# take the copy kept. A program's own objects come first on its link line, the libraries' members after
# them, so the tests' copy was kept wherever there was one (in core_tests for 285 of the 676 sections of
# such functions that libcore.a's members hold), and the tests ran -Og code in the product's place. So every program below tests/, and
# each one that links the test main (feedsuite_test_program), links every member of the tree's static
# libraries it links ahead of its own objects (--whole-archive): the libraries' copies come first and
# are kept, all of them. A member that the program would not have needed is linked too (a test program
# links most members of its libraries anyway). Each such program writes the linker's map beside it,
# <program>.map, in which the test TestPrograms.KeepTheLibrariesOwnCopies (tests/copies) finds for each
# function that a library's member holds the object whose copy the linker kept, listed in
# <build>/linked_copies.txt ("<map> <library>..." a line).
function(feedsuite_product_copies_first)
  get_property(_programs GLOBAL PROPERTY FEEDSUITE_TEST_PROGRAMS)
  set(_folders "${PROJECT_SOURCE_DIR}/tests")
  set(_below_tests "")
  while(_folders)
    list(POP_FRONT _folders _folder)
    if(NOT EXISTS "${_folder}/CMakeLists.txt")
      continue()
    endif()
    get_property(_targets DIRECTORY "${_folder}" PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND _below_tests ${_targets})
    get_property(_subfolders DIRECTORY "${_folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND _folders ${_subfolders})
  endwhile()
  foreach(_t IN LISTS _below_tests)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      list(APPEND _programs ${_t})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _programs)
  set(_listing "")
  foreach(_program IN LISTS _programs)
    _feedsuite_tree_archives(${_program} _archives)
    if(NOT _archives)
      continue()
    endif()
    list(TRANSFORM _archives REPLACE "^(.+)$" "$<TARGET_FILE:\\1>")
    list(JOIN _archives " " _files)
    set_property(TARGET ${_program} APPEND PROPERTY LINK_OPTIONS
                 "SHELL:-Wl,--whole-archive ${_files} -Wl,--no-whole-archive" "LINKER:-Map=$<TARGET_FILE:${_program}>.map")
    string(APPEND _listing "$<TARGET_FILE:${_program}>.map ${_files}\n")
  endforeach()
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/linked_copies.txt" CONTENT "${_listing}")
endfunction()

# feedsuite_ship(<target>...): the programs the package ships, installed in bin/; the removal check
# (tests/removal) reads each of them through its link.
function(feedsuite_ship)
  install(TARGETS ${ARGN} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY FEEDSUITE_SHIPPED_TARGETS ${ARGN})
endfunction()

# feedsuite_link_maps(): each program, shared and module library of the build writes the map of its link beside it
# (<file>.map: the objects, the members of static libraries and the shared libraries the linker took), and
# <build>/link_archives.txt names each static library of the tree with its objects ("<archive>\t<object>..." a
# line): what the removal check (cmake/removal_roads.py) reads a link through, so that no object of any kind of
# library (OBJECT, STATIC, SHARED, MODULE) that a shipped program takes escapes it. Called once every target is
# known; a target that writes its map already (feedsuite_product_copies_first) keeps it.
function(feedsuite_link_maps)
  set(_folders "${PROJECT_SOURCE_DIR}")
  set(_archives "")
  while(_folders)
    list(POP_FRONT _folders _folder)
    get_property(_targets DIRECTORY "${_folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t IN LISTS _targets)
      get_target_property(_type ${_t} TYPE)
      if(_type STREQUAL "STATIC_LIBRARY")
        string(APPEND _archives "$<TARGET_FILE:${_t}>\t$<JOIN:$<TARGET_OBJECTS:${_t}>,\t>\n")
      elseif(_type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
        get_target_property(_options ${_t} LINK_OPTIONS)
        if(NOT "${_options}" MATCHES "-Map=")
          set_property(TARGET ${_t} APPEND PROPERTY LINK_OPTIONS "LINKER:-Map=$<TARGET_FILE:${_t}>.map")
        endif()
      endif()
    endforeach()
    get_property(_subfolders DIRECTORY "${_folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND _folders ${_subfolders})
  endwhile()
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/link_archives.txt" CONTENT "${_archives}")
endfunction()

# _feedsuite_tree_archives(<target> <out>): the static libraries of the tree (the test main's aside) that
# the target links, directly or through others.
function(_feedsuite_tree_archives target out)
  set(_todo ${target})
  set(_seen "")
  set(_archives "")
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(_t "${CMAKE_MATCH_1}")
    endif()
    if(NOT TARGET "${_t}" OR "${_t}" IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen "${_t}")
    get_target_property(_imported ${_t} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY" AND NOT _t STREQUAL "feedsuite_test_main")
      list(APPEND _archives ${_t})
    endif()
    set(_links "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_t} LINK_LIBRARIES)
    endif()
    get_target_property(_interface ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(_l IN LISTS _links _interface)
      if(_l)
        list(APPEND _todo "${_l}")
      endif()
    endforeach()
  endwhile()
  set(${out} ${_archives} PARENT_SCOPE)
endfunction()

# How many test cases run in one process: 1 (the default) runs each case in a process of its own, with
# fresh temporary settings and runtime folders, which ctest lists and reports by the case's name; more
# run that many consecutive cases in one process, one after the other, and ctest lists and reports the
# groups (the case that failed is named in its group's output). A process's start under the sanitizers
# costs more than most cases, and a group shows besides that its cases leave nothing behind that another
# one stumbles on (tests/common/test_main.cpp ends each case as it began): the sanitizer build runs groups.
set(FEEDSUITE_TEST_GROUP 1 CACHE STRING "Test cases run in one process (1: each case in a process of its own)")

# feedsuite_discover_tests(<test program>)
# Registers the cases of a GoogleTest program with ctest, as FEEDSUITE_TEST_GROUP says, through
# cmake/TestGroups.cmake, whose header says how a failing case always fails its test whatever it prints:
# the cases are listed when ctest runs (the program's own main sets up the offscreen application for the
# listing too), and a program that lists none (a main that returns before GoogleTest lists its cases) is
# not left out without a word: it becomes the failing test <program>[no-cases].
function(feedsuite_discover_tests exe)
  set(_timeout 600)
  if(FEEDSUITE_TEST_GROUP GREATER 1)
    set(_timeout 1800)
  endif()
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${exe}_groups.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
       "set(CASE_COSTS [==[$<TARGET_PROPERTY:${exe},FEEDSUITE_CASE_COSTS>]==])\nset(GROUP_PROGRAM \"$<TARGET_FILE:${exe}>\")\nset(GROUP_CMAKE \"${CMAKE_COMMAND}\")\nset(GROUP_NAME \"${exe}\")\nset(GROUP_SIZE ${FEEDSUITE_TEST_GROUP})\nset(GROUP_TIMEOUT ${_timeout})\nset(GROUP_RUNNER \"${_feedsuite_cmake_dir}/RunTestGroup.cmake\")\nset(GROUP_SKIP_LOG \"${CMAKE_BINARY_DIR}/skipped-cases.txt\")\nset(GROUP_REPORTS \"${CMAKE_BINARY_DIR}/test-group-reports\")\ninclude(\"${_feedsuite_cmake_dir}/TestGroups.cmake\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# feedsuite_test_costs(<test program> <regular expression> <seconds> [<regular expression> <seconds>]...):
# the program's cases whose full names (Suite.Case, Instance/Suite.Case/param) match an expression take
# about that many seconds (of a plain run). ctest starts a run that has no timings of an earlier one (a
# clean clone) with the tests of the highest COST, which such a case takes; where cases run in groups
# (FEEDSUITE_TEST_GROUP) each runs in a group of its own, <program>[<case>], with that cost, so that the
# long cases spread over the processors from the start instead of one after the other in one process
# (cmake/CaseCosts.cmake, cmake/TestGroups.cmake).
function(feedsuite_test_costs exe)
  set_property(TARGET ${exe} APPEND PROPERTY FEEDSUITE_CASE_COSTS ${ARGN})
endfunction()

# feedsuite_find_qt_test(): QtTest (QAbstractItemModelTester, synthetic input events) without the folders
# Qt's target defines on every compile line that links it (QT_TESTCASE_BUILDDIR, QT_TESTCASE_SOURCEDIR,
# for QFINDTESTDATA, which the tests do not use): their compile lines name no folder, as
# feedsuite_build_paths explains.
macro(feedsuite_find_qt_test)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endmacro()
