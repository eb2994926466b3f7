# cmake -DGATE=<check_warnings.cmake> -DGENERATOR=<generator> -DCOMPILER=<c++> -DWORK_DIR=<scratch folder>
#       -P side_doors_test.cmake
#
# The warnings gate on a scratch project (side_doors/, copied to WORK_DIR/source and configured in
# WORK_DIR/build with the tree's generator and compiler, not built) in which each door lets a warning
# pass in its own way: the gate fails, and names every door with its reason, and nothing else. Run again
# as for a build with FEEDSUITE_WERROR off, it no longer asks for -Werror and refuses everything else.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/side_doors/ DESTINATION ${WORK_DIR}/source)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/source -B ${WORK_DIR}/build -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${COMPILER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scratch project does not configure (${rc}):\n${out}\n${err}")
endif()

# Each door, and what the gate says of it ("" for one it must pass). A door is named by its source or
# header, by what its custom command writes (custom_command.o) or by its program (<door>_program).
set(cases
  "plain|"
  "ccache_launcher|"
  "pragma_with_reason|"
  "loop_pragma|"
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
  "system_headers|for system headers (-isystem)"
  "headers_after|for system headers (-idirafter)"
  "forced_header|forces in"
  "deprecation_define|defines QT_NO_DEPRECATED_WARNINGS"
  "deprecation_macro|Qt's deprecation warnings silenced: #define QT_NO_DEPRECATED_WARNINGS"
  "not_exported|absent from compile_commands.json"
  "launcher_adds_w|a launcher other than ccache"
  "launcher_named_ccache|a launcher other than ccache"
  "custom_command|a custom command runs the compiler"
  "after_link|a step before or after its link runs the compiler"
  "link_line|its link line compiles"
  "pragma_ignored|a pragma: #pragma GCC diagnostic ignored"
  "pragma_clang|a pragma: #pragma clang diagnostic ignored"
  "pragma_operator|a pragma in a macro: _Pragma("
  "pragma_warning|a pragma: #pragma GCC diagnostic warning"
  "pragma_push_pop|a pragma: #pragma GCC diagnostic push"
  "qt_macro|a pragma in a macro: QT_WARNING_DISABLE_GCC"
  "system_header_pragma|a pragma: #pragma GCC system_header"
  "line_marker|a line marker: # 1 \"x.h\" 3"
  "digraph_pragma|a pragma: %:pragma GCC diagnostic ignored"
  "includes_header|"
  "header_pragma|a pragma: #pragma GCC diagnostic ignored")

# gate(<WERROR> <cases>): runs the gate on the scratch project and checks what it names.
function(gate werror)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${WORK_DIR}/build -DSOURCE_DIR=${WORK_DIR}/source
                          -DWERROR=${werror} -P ${GATE}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    fail("the gate (WERROR ${werror}) passed a project with warnings let through:\n${out}${err}")
  endif()
  set(named 0)
  foreach(case IN LISTS ARGN)
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} door)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 reason)
    string(REGEX MATCH "\n *- ([^\n]*/)?${door}(\\.cpp|\\.h|\\.o|_program)?: [^\n]*" line "${err}")
    if(reason STREQUAL "")
      if(line)
        fail("the gate (WERROR ${werror}) refused ${door}, which lets no warning pass: ${line}")
      endif()
    else()
      math(EXPR named "${named} + 1")
      string(FIND "${line}" "${reason}" at)
      if(at LESS 0)
        fail("the gate (WERROR ${werror}) did not say of ${door} \"${reason}\":\n${err}")
      endif()
    endif()
  endforeach()
  # Nothing else is named.
  string(REGEX MATCHALL "\n *- " lines "${err}")
  list(LENGTH lines count)
  if(NOT count EQUAL named)
    fail("the gate (WERROR ${werror}) named ${count} doors, ${named} expected:\n${err}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

gate(ON ${cases})
# Without FEEDSUITE_WERROR a line need not carry -Werror; the rest stands.
list(TRANSFORM cases REPLACE "^options_replaced\\|.*$" "options_replaced|")
gate(OFF ${cases})

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
