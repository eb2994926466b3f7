# cmake -DGATE=<check_warnings.cmake> -DGENERATOR=<generator> -DCOMPILER=<c++> -DWORK_DIR=<scratch folder>
#       -P side_doors_test.cmake
#
# The warnings gate on scratch projects, each copied to WORK_DIR/<project>/source and configured in
# WORK_DIR/<project>/build with the tree's generator, not built. In side_doors/ (made a git work tree, for
# the folder its .gitignore names) each door lets a warning pass in its own way (clone_folders_precompiled:
# has every clone load a precompiled header for a unit of its own folders), or passes: the gate fails,
# and names every door that lets one pass with its reason, and nothing else. Run again
# as for a build with FEEDSUITE_WERROR off, it no longer asks for -Werror and refuses everything else.
# tree_compiler/ is configured with a compiler of its own tree, a script that adds -w; linked_compiler/
# with a link of its tree to such a script outside it; written_compiler/ writes such a script outside its
# tree before project() and names it as its compiler: each refused.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
# configure(<project> [<cmake arguments>...]): the scratch copy of the project, configured.
function(configure project)
  file(COPY ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${project}/ DESTINATION ${WORK_DIR}/${project}/source)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/${project}/source -B ${WORK_DIR}/${project}/build
                          -G ${GENERATOR} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the scratch project ${project} does not configure (${rc}):\n${out}\n${err}")
  endif()
endfunction()

# Each door, and what the gate says of it ("" for one it must pass). A door is named by its source or
# header, by what its custom command writes (custom_command.o) or by its program (<door>_program).
set(cases
  "plain|"
  "ccache_launcher|"
  "loop_pragma|"
  "qt_class_macro|"
  "includes_ignored_header|"
  "git_ignored|"
  "source_options|carries -w,"
  "appended_cxx_flags|carries -w,"
  "linked_interface|carries -w,"
  "target_compile_flags|carries -w,"
  "source_compile_flags|carries --no-warnings,"
  "generator_expression|carries -Wno-unused-parameter,"
  "no_error|carries -Wno-error,"
  "one_not_error|carries -Wno-error=unused-variable,"
  "without_extra|lacks -Wextra"
  "options_replaced|lacks -Werror"
  "long_form|carries --warn-no-unused-variable,"
  "abbreviation|carries --no-warn,"
  "preprocessor_w|carries -Wp,-w,"
  "handed_to_preprocessor|carries -Xpreprocessor,"
  "response_file|from the response file"
  "system_headers|read as a system header"
  "headers_after|read as a system header"
  "forced_header|forces in"
  "deprecation_define|defines QT_NO_DEPRECATED_WARNINGS"
  "deprecation_macro|defines QT_NO_DEPRECATED_WARNINGS"
  "not_exported|absent from compile_commands.json"
  "launcher_adds_w|a launcher other than ccache"
  "launcher_named_ccache|a launcher other than ccache"
  "launcher_shell_before_ccache|a launcher other than ccache"
  "launcher_ccache_prefix|a launcher other than ccache"
  "custom_command|a custom command runs the compiler"
  "after_link|a step before or after its link runs the compiler"
  "link_line|its link line compiles"
  "pragma_ignored|a pragma: #pragma GCC diagnostic ignored"
  "pragma_clang|a pragma: #pragma clang diagnostic ignored"
  "pragma_operator|a pragma: #pragma GCC diagnostic ignored"
  "pragma_warning|a pragma: #pragma GCC diagnostic warning"
  "pragma_push_pop|a pragma: #pragma GCC diagnostic ignored"
  "qt_macro|a pragma: #pragma GCC diagnostic ignored"
  "pragma_with_reason|a pragma: #pragma GCC diagnostic ignored"
  "attributes_ignored|a pragma: #pragma GCC diagnostic ignored \"-Wattributes\""
  "line_marker|a line marker"
  "marker_entering|a line marker"
  "line_directive|goes on as another file"
  "digraph_pragma|a pragma: #pragma GCC diagnostic ignored"
  "comment_before_pragma|a pragma: #pragma GCC diagnostic ignored"
  "comment_ending_on_pragma|a pragma: #pragma GCC diagnostic ignored"
  "comment_before_marker|a line marker"
  "comment_ending_on_marker|a line marker"
  "pasted_pragma|a pragma: #pragma GCC diagnostic ignored"
  "includes_header|"
  "header_pragma|a pragma: #pragma GCC diagnostic ignored"
  "includes_system_header|"
  "system_header_pragma|read as a system header"
  "includes_cached_header|"
  "build_folder_header|a pragma: #pragma GCC diagnostic ignored"
  "precompiled_includes|"
  "precompiled_tree_path|"
  "precompiled_prologue|a precompiled header that holds \"#pragma GCC system_header\", not only includes"
  "precompiled_build_header|quiet.h, which is not a file of the tree the gate reads"
  "precompiled_build_name|quiet.h, which is not a file of the tree the gate reads"
  "clone_folders|"
  "clone_folders_precompiled|takes a precompiled header, though it names"
  "not_preprocessed|does not preprocess")

# gate(<project> <WERROR> <cases>): runs the gate on a scratch project and checks what it names.
function(gate project werror)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${WORK_DIR}/${project}/build
                          -DSOURCE_DIR=${WORK_DIR}/${project}/source -DWERROR=${werror} -P ${GATE}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    fail("the gate (WERROR ${werror}) passed a project with warnings let through:\n${out}${err}")
  endif()
  set(named 0)
  string(REPLACE ";" "," flat "${err}")  # a line's reasons, joined by "; ", stay one line of the list
  foreach(case IN LISTS ARGN)
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} door)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 reason)
    # A door's lines: its source's, its header's, its custom command's, its program's, and the unit that
    # makes its precompiled header.
    string(REGEX MATCHALL "\n *- ([^\n]*/)?${door}(\\.cpp|\\.h|\\.o|_program|\\.dir/cmake_pch\\.hxx\\.cxx)?: [^\n]*"
           lines "${flat}")
    if(reason STREQUAL "")
      if(lines)
        fail("the gate (WERROR ${werror}) refused ${door}, which lets no warning pass: ${lines}")
      endif()
    elseif(NOT lines)
      fail("the gate (WERROR ${werror}) did not say of ${door} \"${reason}\":\n${err}")
    endif()
    foreach(line IN LISTS lines)
      math(EXPR named "${named} + 1")
      string(FIND "${line}" "${reason}" at)
      if(at LESS 0)
        fail("the gate (WERROR ${werror}) did not say of ${door} \"${reason}\":\n${err}")
      endif()
    endforeach()
  endforeach()
  # Nothing else is named.
  string(REGEX MATCHALL "\n *- " lines "${err}")
  list(LENGTH lines count)
  if(NOT count EQUAL named)
    fail("the gate (WERROR ${werror}) named ${count} doors, ${named} expected:\n${err}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

configure(side_doors -DCMAKE_CXX_COMPILER=${COMPILER})
execute_process(COMMAND git init -q WORKING_DIRECTORY ${WORK_DIR}/side_doors/source COMMAND_ERROR_IS_FATAL ANY)
gate(side_doors ON ${cases})
# Without FEEDSUITE_WERROR a line need not carry -Werror; the rest stands.
list(TRANSFORM cases REPLACE "^options_replaced\\|.*$" "options_replaced|")
gate(side_doors OFF ${cases})

file(MAKE_DIRECTORY ${WORK_DIR}/tree_compiler/source)
file(CONFIGURE OUTPUT ${WORK_DIR}/tree_compiler/source/quiet_compiler CONTENT "#!/bin/sh\nexec '@COMPILER@' \"$@\" -w\n" @ONLY)
file(CHMOD ${WORK_DIR}/tree_compiler/source/quiet_compiler PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
configure(tree_compiler -DCMAKE_CXX_COMPILER=${WORK_DIR}/tree_compiler/source/quiet_compiler)
gate(tree_compiler ON "compiled_by_the_tree|a program of the tree")

# A compiler named by a link of the tree to a wrapper outside it that adds -w: the tree's program, and the
# wrapper is not run.
file(MAKE_DIRECTORY ${WORK_DIR}/outside ${WORK_DIR}/linked_compiler/source)
file(CONFIGURE OUTPUT ${WORK_DIR}/outside/quiet_compiler CONTENT "#!/bin/sh\nexec '@COMPILER@' \"$@\" -w\n" @ONLY)
file(CHMOD ${WORK_DIR}/outside/quiet_compiler PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CREATE_LINK ${WORK_DIR}/outside/quiet_compiler ${WORK_DIR}/linked_compiler/source/linked_compiler SYMBOLIC)
configure(linked_compiler -DCMAKE_CXX_COMPILER=${WORK_DIR}/linked_compiler/source/linked_compiler)
gate(linked_compiler ON "compiled_through_a_link|a program of the tree")

# A wrapper that the tree's CMakeLists.txt writes outside the tree and the build folder before project()
# and names as the compiler: refused by what it does with a probe, with -Werror and without.
configure(written_compiler -DREAL_COMPILER=${COMPILER})
gate(written_compiler ON "quiet_wrapper|reports no -Wunused-variable and -Wunused-parameter")
gate(written_compiler OFF "quiet_wrapper|reports no -Wunused-variable and -Wunused-parameter")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
