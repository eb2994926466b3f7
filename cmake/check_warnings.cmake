# cmake -DBUILD_DIR=<build folder> -DSOURCE_DIR=<source tree> [-DWERROR=ON] [-DJOBS=<n>] -P check_warnings.cmake
#
# The warnings gate, on a build folder of the Ninja generator once it is built (what the compiler reads
# includes moc's output). It fails, naming each fault, when
#  1. a compile line of compile_commands.json (the line as the compiler gets it, whatever put a word
#     there: a target's or a source's options, CMAKE_CXX_FLAGS, a linked library's usage requirements,
#     COMPILE_FLAGS, a generator expression) lacks -Wall or -Wextra, or -Werror when WERROR is on, or
#     carries a word outside the allow-list below: every warning word but -Wall -Wextra -Werror and
#     -Winvalid-pch (so -w, -Wno-..., -Wp,-w, the long forms --warn-... and their abbreviations such as
#     --no-warn), a response file @file, an option the gate does not know, a definition of
#     QT_NO_DEPRECATED_WARNINGS; forces in a file (-include, -imacros) that is not a file of the tree but
#     a precompiled header's (below); or runs a compiler that is a program of the tree or of the build
#     folder (as named, or as its links resolve); or takes a precompiled header while its source, a file
#     of the build folder, names the tree or the build folder (a unit that differs per clone, which every
#     clone compiles again: it would load the header each time, for a few constants; not a warning's
#     fault, but one these lines show); or a compiler of the lines does not report the warnings of -Wall
#     and -Wextra on a probe compiled with a line's words, or does not fail on them with -Werror (a
#     wrapper that silences warnings, wherever it lies);
#  2. the build (build.ninja) compiles a source whose line is not in compile_commands.json (a target
#     with EXPORT_COMPILE_COMMANDS OFF); runs a compile through a launcher other than ccache alone (a
#     target's CXX_COMPILER_LAUNCHER, RULE_LAUNCH_COMPILE: one word, so no shell, script, env or
#     CCACHE_PREFIX before it and no option after it) or through a ccache of the tree or the build folder;
#     runs the compiler in a custom command or a step before or after a link; or hands a source to a
#     link line, which compiles it there;
#  3. what the compiler reads of a file of the tree (one below the source tree, but for the build folder
#     and the folders git ignores: Qt's headers and moc's output are passed over), each line preprocessed
#     with its own flags, holds a pragma but the loop pragmas, GCC's diagnostic push and pop and what Qt's
#     class macros put into a class; a line marker, or a #line naming another file; defines
#     QT_NO_DEPRECATED_WARNINGS; or is read as a system header; or a line does not preprocess.
# A precompiled header (CMake's target_precompile_headers, cmake/FeedSuite.cmake) is forced in from the
# build folder, "-include <build>/.../CMakeFiles/<target>.dir/cmake_pch.hxx", which the gate reads here: it
# passes when it holds nothing but CMake's comment, its "#ifdef __cplusplus" and "#endif", and includes of
# headers outside the tree (<name>) or of the tree by their path (which 3. reads); a pragma (CMake's
# "#pragma GCC system_header" before the includes, which the tree's CMakeLists.txt leaves out: it would
# make a header of the tree a system header), a header of the build folder or any other line is a fault.
# The unit that makes it (-x c++-header) and the units that take it (-Winvalid-pch, a warning the gate
# lets in: a unit whose precompiled header GCC cannot use says so) are compile lines as the others.
# Its own case (tests/warnings/) configures scratch projects with each of these and sees each refused.
# What the gate cannot see: the build's environment and the tools' own settings (`CPLUS_INCLUDE_PATH`;
# GCC's -specs= files; ccache's configuration and environment at build time, whose `prefix_command` or
# `CCACHE_PREFIX` runs a program of the tree before the compiler without a word of it in `build.ninja`; a
# bare `ccache` that the build's `PATH` finds in the tree, and a program named ccache outside the tree
# that is not); a wrapper compiler outside the tree that drops only some warnings, or treats the probe
# otherwise than the tree's sources; a compiler run by a script or by another build that a custom command
# starts (an `ExternalProject`, `cmake --build`); a compile at configure time (`execute_process` or
# `try_compile` building an object that is linked in); a pragma of a file outside the tree, in the build
# folder or in a folder git ignores (a header of the system, moc's output, a source a custom command
# writes), which holds for what follows it; a file that no line of the folder reads (a target another
# option leaves out); the `-f` options that take a warning with them (`-fno-strict-aliasing` silences
# `-Wstrict-aliasing`); the warnings of link-time optimisation; a flag that only another build type's
# generator expression adds; a folder of another generator than Ninja, where it refuses to run. The tree's
# own prefix command is the run and package commands' (scripts/compile_step.sh, which judges a compile
# that fails on warnings alone); the test command and CI never set one.
cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR OR NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<folder> -DSOURCE_DIR=<folder> [-DWERROR=ON] [-DJOBS=<n>] -P check_warnings.cmake")
endif()
set(compile_commands "${BUILD_DIR}/compile_commands.json")
if(NOT EXISTS "${compile_commands}")
  message(FATAL_ERROR "${compile_commands} does not exist: configure with CMAKE_EXPORT_COMPILE_COMMANDS ON")
endif()
if(NOT EXISTS "${BUILD_DIR}/build.ninja")
  message(FATAL_ERROR "${BUILD_DIR}/build.ninja does not exist: the gate reads the build of the Ninja generator "
                      "(cmake -G Ninja) to see every compile it runs")
endif()
file(REAL_PATH "${SOURCE_DIR}" tree)
file(REAL_PATH "${BUILD_DIR}" build)
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
string(TIMESTAMP started "%s")

# The only warning words a compile line may carry. A word that adds a warning joins this list by an edit
# here, seen in review; nothing else that starts like a warning option passes.
set(allowed_warning_words -Wall -Wextra -Werror -Winvalid-pch)
set(required_warning_words -Wall -Wextra)
if(WERROR)
  list(APPEND required_warning_words -Werror)
endif()
list(JOIN allowed_warning_words " " allowed_text)

set(faults "")
# fault(<subject> <reason>): one line of the report.
macro(fault subject reason)
  string(APPEND faults "  - ${subject}: ${reason}\n")
endmacro()

# --- The files of the tree -----------------------------------------------------------------------------
# What the gate reads of the tree: everything below it but the build folder and, when the tree is the top
# of a git work tree, the folders and files git ignores (other build folders); the tree's programs are
# everything below it.
set(passed_over "${build}")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
  execute_process(COMMAND "${GIT_PROGRAM}" rev-parse --show-toplevel WORKING_DIRECTORY "${tree}"
                  RESULT_VARIABLE git_failed OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT git_failed)
    file(REAL_PATH "${top}" top)
  endif()
  if(NOT git_failed AND top STREQUAL tree)
    execute_process(COMMAND "${GIT_PROGRAM}" ls-files --others --ignored --exclude-standard --directory
                    WORKING_DIRECTORY "${tree}" OUTPUT_VARIABLE ignored)
    string(REGEX MATCHALL "[^\n]+" ignored "${ignored}")
    foreach(entry IN LISTS ignored)
      string(REGEX REPLACE "/$" "" entry "${entry}")
      list(APPEND passed_over "${tree}/${entry}")
    endforeach()
  endif()
endif()
# below(<path> <folder> <out>): whether path is folder or lies below it.
function(below path folder out)
  string(FIND "${path}/" "${folder}/" at)
  if(at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
# tree_file(<path> <out>): the path as shown (relative to the tree) when it names a file of the tree the
# gate reads, else "". Links are followed: a link into the tree names a file of the tree.
function(tree_file path out)
  set(${out} "" PARENT_SCOPE)
  if(path MATCHES "^<")
    return()  # <built-in>, <command-line>
  endif()
  file(REAL_PATH "${path}" real)
  below("${real}" "${tree}" inside)
  if(NOT inside)
    return()
  endif()
  foreach(folder IN LISTS passed_over)
    below("${real}" "${folder}" skipped)
    if(skipped)
      return()
    endif()
  endforeach()
  file(RELATIVE_PATH shown "${tree}" "${real}")
  set(${out} "${shown}" PARENT_SCOPE)
endfunction()
# precompiled_header_fault(<path> <out>): "" when <path> is a precompiled header's file as CMake writes it
# (CMakeFiles/<target>.dir/cmake_pch.hxx below the build folder) that holds only includes of headers outside
# the tree or of the tree (the header above; one in quotes by its path, or by its path below the tree,
# where the tree's include folder finds it), else what it is.
function(precompiled_header_fault path out)
  set(${out} "which is not a file of the tree the gate reads" PARENT_SCOPE)
  file(REAL_PATH "${path}" real)
  below("${real}" "${build}" inside)
  if(NOT inside OR NOT real MATCHES "/CMakeFiles/[^/]+\\.dir/cmake_pch\\.hxx$" OR NOT EXISTS "${real}")
    return()
  endif()
  file(STRINGS "${real}" lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(|/\\* generated by CMake \\*/|#ifdef __cplusplus|#endif // __cplusplus|#include <[^>]+>)$")
      continue()
    elseif(line MATCHES "^#include \"([^\"]+)\"$")
      set(included "${CMAKE_MATCH_1}")
      if(NOT IS_ABSOLUTE "${included}")
        set(included "${tree}/${included}")
      endif()
      tree_file("${included}" shown)
      if(NOT shown STREQUAL "" AND EXISTS "${included}")
        continue()
      endif()
      set(${out} "a precompiled header that includes ${CMAKE_MATCH_1}, which is not a file of the tree the gate reads" PARENT_SCOPE)
      return()
    endif()
    set(${out} "a precompiled header that holds \"${line}\", not only includes" PARENT_SCOPE)
    return()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# own_program(<path> <out>): whether a program is one of the tree or of the build folder, as it is named
# (a link of the tree to a program elsewhere is the tree's) or as its links resolve.
cmake_path(ABSOLUTE_PATH SOURCE_DIR NORMALIZE OUTPUT_VARIABLE named_tree)
cmake_path(ABSOLUTE_PATH BUILD_DIR NORMALIZE OUTPUT_VARIABLE named_build)
function(own_program path out)
  file(REAL_PATH "${path}" real BASE_DIRECTORY "${build}")
  cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${build}" NORMALIZE OUTPUT_VARIABLE named)
  set(${out} FALSE PARENT_SCOPE)
  foreach(candidate IN ITEMS "${real}" "${named}")
    foreach(folder IN ITEMS "${tree}" "${build}" "${named_tree}" "${named_build}")
      below("${candidate}" "${folder}" inside)
      if(inside)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

# clone_unit(<source> <out>): the folder of this build (the tree or the build folder) that a source of the
# build folder names, so that it differs in a clone of the tree in another folder; "" for any other.
function(clone_unit source out)
  set(${out} "" PARENT_SCOPE)
  file(REAL_PATH "${source}" real)
  below("${real}" "${build}" generated)
  if(NOT generated OR NOT EXISTS "${real}")
    return()
  endif()
  file(READ "${real}" text)
  foreach(folder IN ITEMS "${build}" "${named_build}" "${tree}" "${named_tree}")
    string(FIND "${text}" "${folder}" at)
    if(at GREATER_EQUAL 0)
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# --- 1. Every compile line ---------------------------------------------------------------------------
file(READ "${compile_commands}" commands)
string(JSON count ERROR_VARIABLE json_error LENGTH "${commands}")
if(json_error OR NOT count GREATER 0)
  message(FATAL_ERROR "${compile_commands} lists no compile line ${json_error}")
endif()

# check_line(<directory> <file> <words...>): the faults of one compile line (the compiler first).
function(check_line directory file)
  set(words ${ARGN})
  set(wrong "")
  set(precompiled FALSE)
  list(GET words 0 compiler)
  own_program("${compiler}" own)
  if(own)
    list(APPEND wrong "compiled by ${compiler}, a program of the tree or of the build folder")
  endif()
  foreach(needed IN LISTS required_warning_words)
    if(NOT needed IN_LIST words)
      list(APPEND wrong "lacks ${needed}")
    endif()
  endforeach()
  list(LENGTH words n)
  set(inputs 0)
  set(i 1)
  while(i LESS n)
    list(GET words ${i} word)
    math(EXPR i "${i} + 1")
    set(option "")
    set(argument "")
    # Options whose argument is the next word, or joined to them.
    if(word MATCHES "^(-o|-MT|-MF|-MQ|-x|-include|-imacros|-isystem|-idirafter|-iquote|-I|-D|-U)$")
      set(option "${word}")
      if(i LESS n)
        list(GET words ${i} argument)
        math(EXPR i "${i} + 1")
      endif()
    elseif(word MATCHES "^(-isystem|-idirafter|-iquote|-I|-D|-U)(.+)$")
      set(option "${CMAKE_MATCH_1}")
      set(argument "${CMAKE_MATCH_2}")
    endif()

    if(option MATCHES "^-(include|imacros)$")
      # What a forced file holds is read as the tree's own only when it is a file of the tree; a
      # precompiled header's file of the build folder is read above.
      file(REAL_PATH "${argument}" forced BASE_DIRECTORY "${directory}")
      tree_file("${forced}" shown)
      if(shown STREQUAL "")
        set(pch_fault "which is not a file of the tree the gate reads")
        if(option STREQUAL "-include")
          precompiled_header_fault("${forced}" pch_fault)
        endif()
        if(NOT pch_fault STREQUAL "")
          list(APPEND wrong "forces in ${argument} (${option}), ${pch_fault}")
        else()
          set(precompiled TRUE)
        endif()
      endif()
    elseif(option STREQUAL "-D" AND argument MATCHES "^QT_NO_DEPRECATED_WARNINGS(=|$)")
      list(APPEND wrong "defines QT_NO_DEPRECATED_WARNINGS, which silences the warnings of Qt's deprecated parts")
    elseif(option STREQUAL "-x")
      if(NOT argument MATCHES "^c\\+\\+(-header)?$")
        list(APPEND wrong "carries -x ${argument}")
      endif()
    elseif(option)
      # -o -MT -MF -MQ -isystem -idirafter -iquote -I -D -U: a folder taken for system headers is seen
      # in what the compiler reads (section 3).
    elseif(word IN_LIST allowed_warning_words)
    elseif(word MATCHES "^(-W|-w|--|-pedantic|-X|-Q|-B|-specs|--specs)")
      list(APPEND wrong "carries ${word}, not one of the warning words allowed (${allowed_text})")
    elseif(word MATCHES "^@")
      list(APPEND wrong "reads more of its line from the response file ${word}")
    elseif(word MATCHES "^-f(plugin|permissive|preprocessed|directives-only)")
      list(APPEND wrong "carries ${word}, which changes what the compiler reports")
    elseif(word MATCHES "^-(O([0-3sgz]|fast)?|g[a-z0-9-]*|std=[a-z0-9+]+|f[A-Za-z].*|m[A-Za-z0-9].*|pthread|pipe|c|MD|MMD|MP)$")
    elseif(word MATCHES "^-")
      list(APPEND wrong "carries ${word}, an option the gate does not know")
    else()
      math(EXPR inputs "${inputs} + 1")
    endif()
  endwhile()
  if(inputs GREATER 1)
    list(APPEND wrong "compiles ${inputs} inputs")
  endif()
  if(precompiled)
    clone_unit("${file}" clone_folder)
    if(clone_folder)
      string(CONCAT reason "takes a precompiled header, though it names ${clone_folder}: a unit that differs "
                           "per clone, which every clone compiles again, takes none (feedsuite_build_paths)")
      list(APPEND wrong "${reason}")
    endif()
  endif()
  if(wrong)
    list(JOIN wrong "; " reasons)
    string(APPEND faults "  - ${file}: ${reasons}\n")
    set(faults "${faults}" PARENT_SCOPE)
  endif()
  set(own_compiler ${own} PARENT_SCOPE)
endfunction()

# shell_word(<word> <out>): the word quoted for sh.
function(shell_word word out)
  string(REPLACE "'" "'\\''" word "${word}")
  set(${out} "'${word}'" PARENT_SCOPE)
endfunction()

# Each line is checked here and, unless its compiler is refused, becomes an edge of the preprocessing
# (section 3): the same line, its output and dependency options taken out, with -E.
set(scratch "${build}/warnings_gate")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
set(edges "")
set(compiler "")
set(probed_compilers "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON entry GET "${commands}" ${i})
  string(JSON file GET "${entry}" file)
  string(JSON directory GET "${entry}" directory)
  string(JSON line ERROR_VARIABLE no_command GET "${entry}" command)
  if(no_command)
    # The other form of an entry: the arguments as a list.
    string(JSON arguments GET "${entry}" arguments)
    string(JSON length LENGTH "${arguments}")
    math(EXPR last_argument "${length} - 1")
    set(words "")
    foreach(a RANGE ${last_argument})
      string(JSON word GET "${arguments}" ${a})
      list(APPEND words "${word}")
    endforeach()
  else()
    separate_arguments(words UNIX_COMMAND "${line}")
  endif()
  list(GET words 0 compiler)
  # The line's object, by which build.ninja's compile of it is found below.
  list(FIND words -o at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET words ${at} object)
    set("listed:${object}" TRUE)
  endif()
  check_line("${directory}" "${file}" ${words})
  if(own_compiler)
    continue()  # refused above; the tree's own program is not run
  endif()
  # The first line of each compiler is the one its probe (below) is compiled with.
  string(MD5 compiler_key "${compiler}")
  if(NOT DEFINED "probe_words_${compiler_key}")
    list(APPEND probed_compilers "${compiler_key}")
    set("probe_compiler_${compiler_key}" "${compiler}")
    set("probe_directory_${compiler_key}" "${directory}")
    set("probe_words_${compiler_key}" "${words}")
  endif()

  set(command "")
  set(skip_next FALSE)
  foreach(word IN LISTS words)
    if(skip_next)
      set(skip_next FALSE)
    elseif(word MATCHES "^-(o|MF|MT|MQ)$")
      set(skip_next TRUE)
    elseif(NOT word MATCHES "^-(c|MD|MMD|MP)$")
      shell_word("${word}" word)
      string(APPEND command "${word} ")
    endif()
  endforeach()
  foreach(part IN ITEMS directory file scratch)
    shell_word("${${part}}" quoted_${part})
  endforeach()
  set(output "${quoted_scratch}/${i}")
  string(CONCAT command "cd ${quoted_directory} && { ${command}-E -dN -ftrack-macro-expansion=0 -fno-working-directory -fno-canonical-system-headers "
              "-Wpedantic -Wno-error 2>${output}.err; echo \"#gate-status $?\"; } | awk -v dir=${quoted_directory} "
              "-v source=${quoted_file} -v errors=${output}.err -f ${quoted_scratch}/records.awk >${output}.records")
  string(REPLACE "$" "$$" command "${command}")
  string(APPEND edges "build ${i}.records: preprocess\n  cmd = ${command}\n")
endforeach()

# Each compiler of the lines compiles a probe with the words of its first line: an unused variable
# (-Wall) and an unused parameter (-Wextra). It must report both, and fail on them where the line has
# -Werror: a compiler that is a wrapper dropping the warnings (adding -w, throwing its messages away,
# ending well after an error), wherever it lies and whoever wrote it, is refused by what it does.
file(WRITE "${scratch}/warnings_probe.cpp" "int warnings_probe(int unused_parameter) {\n    int unused_variable = 0;\n    return 0;\n}\n")
foreach(key IN LISTS probed_compilers)
  set(probe_command "")
  set(skip_next FALSE)
  set(keep_next FALSE)
  set(first TRUE)
  foreach(word IN LISTS "probe_words_${key}")
    if(skip_next)
      set(skip_next FALSE)
    elseif(keep_next)
      list(APPEND probe_command "${word}")
      set(keep_next FALSE)
    elseif(word STREQUAL "-x")
      set(skip_next TRUE)  # the probe is a source, whatever the line compiles (a precompiled header)
    elseif(word MATCHES "^(-include|-imacros|-isystem|-idirafter|-iquote|-I|-D|-U)$")
      list(APPEND probe_command "${word}")
      set(keep_next TRUE)
    elseif(first)
      list(APPEND probe_command "${word}")
      set(first FALSE)
    elseif(word MATCHES "^-(o|MF|MT|MQ)$")
      set(skip_next TRUE)
    elseif(word MATCHES "^-(c|MD|MMD|MP)$" OR NOT word MATCHES "^-")
      # the line's own source and output give way to the probe's
    else()
      list(APPEND probe_command "${word}")
    endif()
  endforeach()
  execute_process(COMMAND ${probe_command} -c "${scratch}/warnings_probe.cpp" -o "${scratch}/warnings_probe.o"
                  WORKING_DIRECTORY "${probe_directory_${key}}" RESULT_VARIABLE probe_status
                  OUTPUT_VARIABLE probe_output ERROR_VARIABLE probe_output TIMEOUT 120)
  set(missing "")
  foreach(warning IN ITEMS unused-variable unused-parameter)
    string(FIND "${probe_output}" "${warning}" at)
    if(at LESS 0)
      list(APPEND missing "-W${warning}")
    endif()
  endforeach()
  set(shown_compiler "${probe_compiler_${key}}")
  if(missing)
    list(JOIN missing " and " missing)
    fault("${shown_compiler}" "reports no ${missing} on a probe compiled with the words of its lines, which must report it (a wrapper that drops warnings?)")
  elseif(WERROR AND probe_status EQUAL 0)
    fault("${shown_compiler}" "ends well after the warnings of a probe compiled with -Werror")
  elseif(NOT WERROR AND NOT probe_status EQUAL 0 AND NOT "-Werror" IN_LIST "probe_words_${key}")
    fault("${shown_compiler}" "fails on a probe that only warns (${probe_status}):\n${probe_output}")
  endif()
endforeach()

# --- 2. The build ------------------------------------------------------------------------------------
# What runs a compiler: the compiler of the lines, GCC's and Clang's drivers and their parts by any
# target prefix or version suffix, and the compiler caches.
set(compiler_names "")
if(compiler)
  get_filename_component(name "${compiler}" NAME)
  list(APPEND compiler_names "${name}")
  file(REAL_PATH "${compiler}" real_compiler)
  get_filename_component(name "${real_compiler}" NAME)
  list(APPEND compiler_names "${name}")
endif()
set(compiler_regex "^([A-Za-z0-9_.]+-)*(c\\+\\+|g\\+\\+|gcc|cc|cpp|cc1|cc1plus|clang|clang\\+\\+|clang-cl|icx|icpx|ccache|sccache|distcc|icecc)(-[0-9.]+)?$")
# compiler_in(<command text> <out>): the first word of a shell command text that runs a compiler.
function(compiler_in text out)
  string(REGEX REPLACE "[;&|()<>`'\"\\\\]" " " text "${text}")
  separate_arguments(tokens UNIX_COMMAND "${text}")
  foreach(token IN LISTS tokens)
    get_filename_component(name "${token}" NAME)
    if(name IN_LIST compiler_names OR name MATCHES "${compiler_regex}")
      set(${out} "${token}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()
# source_in(<words text> <out>): a word naming a C or C++ source (or -x), which a link line compiles.
function(source_in text out)
  separate_arguments(tokens UNIX_COMMAND "${text}")
  foreach(token IN LISTS tokens)
    if(token MATCHES "\\.(c|C|cc|cp|cpp|cxx|c\\+\\+|CPP|ii|i|h|hh|hpp|hxx|h\\+\\+|H|tcc|ixx|cppm)$" OR token STREQUAL "-x")
      set(${out} "${token}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The Ninja files: build.ninja and what it includes. Only the lines that start a rule or an edge and
# their variables are read; a piece after a ';' (which a CMake list splits off) belongs to the line
# before it.
set(ninja_files "${build}/build.ninja")
set(ninja_lines "")
set(seen_files "")
while(ninja_files)
  list(POP_FRONT ninja_files ninja_file)
  if(ninja_file IN_LIST seen_files)
    continue()
  endif()
  list(APPEND seen_files "${ninja_file}")
  file(STRINGS "${ninja_file}" lines ENCODING UTF-8 REGEX "^(build |rule |include |subninja |  [A-Za-z_]+ = )")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(include|subninja) (.+)$")
      file(REAL_PATH "${CMAKE_MATCH_2}" included BASE_DIRECTORY "${build}")
      list(APPEND ninja_files "${included}")
    endif()
  endforeach()
  list(APPEND ninja_lines ${lines})
endwhile()

# First the rules: which compile rules put a launcher before the compiler.
set(rule "")
foreach(line IN LISTS ninja_lines)
  if(line MATCHES "^rule (.+)$")
    set(rule "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^build ")
    set(rule "")
  elseif(rule AND line MATCHES "^  command = (.*)$")
    set(command "${CMAKE_MATCH_1}")
    set("rule_${rule}" "${command}")
  endif()
endforeach()

# check_compile_rule(<rule> <source>): a compile runs the compiler itself or through ccache, nothing else.
function(check_compile_rule rule source)
  set(command "${rule_${rule}}")
  string(REGEX REPLACE "^\\$\\{?LAUNCHER\\}?\\$\\{?CODE_CHECK\\}?" "" command "${command}")
  separate_arguments(words UNIX_COMMAND "${command}")
  list(FIND words "${compiler}" at)
  set(launcher "")
  if(at GREATER 0)
    list(SUBLIST words 0 ${at} launcher)
  elseif(at LESS 0)
    set(launcher "${command}")
  endif()
  list(JOIN launcher " " launcher)
  if(DEFINED edge_launcher AND NOT edge_launcher STREQUAL "")
    string(STRIP "${edge_launcher} ${launcher}" launcher)
  endif()
  if(DEFINED edge_code_check AND NOT edge_code_check STREQUAL "")
    string(STRIP "${edge_code_check} ${launcher}" launcher)
  endif()
  if(NOT launcher STREQUAL "")
    # The launcher is ccache alone: one word. Every word before ccache (a shell and its script, env and a
    # CCACHE_PREFIX, ccache's own options) is something the compile runs or lets run, so a launcher of
    # more than one word is refused, however its words are spelled.
    separate_arguments(launcher_words UNIX_COMMAND "${launcher}")
    list(LENGTH launcher_words launcher_count)
    set(name "")
    set(own FALSE)
    if(launcher_count EQUAL 1)
      get_filename_component(name "${launcher_words}" NAME)
      if(launcher_words MATCHES "/")
        own_program("${launcher_words}" own)  # a program of the tree or the build folder named ccache
      endif()
    endif()
    if(NOT name STREQUAL "ccache" OR own)
      string(APPEND faults "  - ${source}: compiled through \"${launcher}\", a launcher other than ccache\n")
      set(faults "${faults}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Then the edges, each when its variables are read (at the next edge, and after the last).
set(edge_count 0)
set(compile_count 0)
macro(finish_edge)
  if(edge_rule)
    if(edge_rule MATCHES "_COMPILER__")
      math(EXPR compile_count "${compile_count} + 1")
      if(NOT DEFINED "listed:${edge_output}")
        fault("${edge_input}" "compiled by the build (build.ninja) but absent from compile_commands.json, which the gate reads (EXPORT_COMPILE_COMMANDS off?)")
      endif()
      check_compile_rule("${edge_rule}" "${edge_input}")
    elseif(edge_rule MATCHES "_LINKER__")
      compiler_in("${edge_pre_link} ${edge_post_build}" runs)
      if(runs)
        fault("${edge_output}" "a step before or after its link runs the compiler (${runs})")
      endif()
      source_in("${edge_input} ${edge_flags} ${edge_link_flags} ${edge_link_libraries} ${edge_link_path} ${rule_${edge_rule}}" handed)
      if(handed)
        fault("${edge_output}" "its link line compiles ${handed}")
      endif()
    elseif(NOT edge_rule STREQUAL "phony")
      compiler_in("${edge_command} ${rule_${edge_rule}}" runs)
      if(runs)
        fault("${edge_output}" "a custom command runs the compiler (${runs})")
      endif()
    endif()
  endif()
  foreach(variable IN ITEMS rule output input command pre_link post_build flags link_flags link_libraries link_path launcher code_check)
    unset(edge_${variable})
  endforeach()
  set(variable "")
endmacro()

set(variable "")
foreach(line IN LISTS ninja_lines)
  if(line MATCHES "^build ")
    finish_edge()
    math(EXPR edge_count "${edge_count} + 1")
    # Ninja's escapes: "$$" a dollar, "$ " a space, "$:" a colon.
    string(REPLACE "$$" "<ninja-dollar>" text "${line}")
    string(REPLACE "$ " "<ninja-space>" text "${text}")
    string(REPLACE "$:" "<ninja-colon>" text "${text}")
    if(text MATCHES "^build ([^:|]*)[^:]*: ([^ ]+)([^|]*)")
      string(STRIP "${CMAKE_MATCH_1}" edge_output)
      set(edge_rule "${CMAKE_MATCH_2}")
      string(STRIP "${CMAKE_MATCH_3}" edge_input)
      foreach(part IN ITEMS edge_output edge_input)
        string(REPLACE "<ninja-dollar>" "$" ${part} "${${part}}")
        string(REPLACE "<ninja-space>" " " ${part} "${${part}}")
        string(REPLACE "<ninja-colon>" ":" ${part} "${${part}}")
      endforeach()
    endif()
  elseif(line MATCHES "^rule ")
    finish_edge()
  elseif(line MATCHES "^  (COMMAND|PRE_LINK|POST_BUILD|FLAGS|LINK_FLAGS|LINK_LIBRARIES|LINK_PATH|LAUNCHER|CODE_CHECK) = (.*)$")
    string(TOLOWER "${CMAKE_MATCH_1}" variable)
    set(edge_${variable} "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^  [A-Za-z_]+ = ")
    set(variable "")
  elseif(variable)
    string(APPEND edge_${variable} ";${line}")
  endif()
endforeach()
finish_edge()

# --- 3. What the compiler reads ----------------------------------------------------------------------
# Every line is preprocessed with its own flags, in parallel (a Ninja file of its own in the scratch
# folder), and its output read by records.awk. Comments, splices and macros are gone there: every
# pragma, however it was spelled (_Pragma, a macro's, token pasting), stands as a #pragma line below the
# line marker of the file it is in. -ftrack-macro-expansion=0 keeps the markers of a file of the tree
# free of the system flag a system header's macro would give them; -Wpedantic has the compiler warn of
# each line marker written in a source ("style of line directive is a GCC extension"), -Wno-error keeps
# that a warning; -fno-canonical-system-headers spares it resolving the path of every system header.
file(WRITE "${scratch}/records.awk" [=[
# The records of one compile's preprocessed output (-E -dN, then "#gate-status <exit code>") and of what
# the compiler wrote to stderr (the file errors), each printed once:
#   P <file> <pragma>   a pragma outside system headers that is not passed (below)
#   S <file>            a file read as a system header
#   R <file> <name>     a #line or line marker by which <file> goes on as <name>
#   L <file>            a line marker written in <file>, as the compiler warns of it
#   D <file>            QT_NO_DEPRECATED_WARNINGS defined outside system headers
#   F <source> <error>  the compiler failed
# -v dir: the compile's folder, for relative names; -v source: the compiled source; -v errors: the file.
function once(record) {
  gsub(/;/, ",", record)
  if (!(record in seen)) { seen[record] = 1; print record }
}
function absolute(name) { return name ~ /^(\/|<)/ ? name : dir "/" name }
# -Wattributes ignored is passed only around the declaration Qt's class macros (Q_OBJECT, Q_GADGET) put
# there, closed by the pop that follows: held until then.
function release() {
  if (held != "") once("P\t" held "\t#pragma GCC diagnostic ignored \"-Wattributes\"")
  held = ""
}
/^# [0-9]+ "/ {
  rest = substr($0, index($0, "\"") + 1)
  n = length(rest)
  while (n > 0 && substr(rest, n, 1) != "\"") n--
  name = absolute(substr(rest, 1, n - 1))
  flags = substr(rest, n + 1)
  if (flags !~ / [12]/ && file != "" && file != name && file !~ /^</ && name !~ /^</)
    once("R\t" file "\t" name)
  if (name != held) release()
  file = name
  in_system = flags ~ / 3/
  if (in_system) once("S\t" file)
  next
}
/^#pragma( |$)/ {
  if (in_system) next
  # Passed: a loop's unrolling; GCC's diagnostic state saved and restored; -Wsuggest-override, which no
  # compile line enables, ignored.
  if ($0 ~ /^#pragma GCC (unroll [0-9]+|ivdep)$/) next
  if ($0 == "#pragma GCC diagnostic pop" && held != "" && between ~ qt_declaration) held = ""
  release()
  if ($0 ~ /^#pragma GCC diagnostic (push|pop|ignored "-Wsuggest-override")$/) next
  if ($0 == "#pragma GCC diagnostic ignored \"-Wattributes\"") { held = file; between = ""; next }
  once("P\t" file "\t" $0)
  next
}
/^#define QT_NO_DEPRECATED_WARNINGS( |$)/ { if (!in_system) once("D\t" file); next }
/^#gate-status / { status = $2; next }
/^#/ { next }
{ if (held != "") { sub(/^ +/, ""); if ($0 != "") between = between $0 } }
BEGIN {
  qt_declaration = "^(__attribute__\\(\\(visibility\\(\"hidden\"\\)\\)\\) )?static void qt_static_metacall\\(QObject \\*, QMetaObject::Call, int, void \\*\\*\\);$"
}
END {
  release()
  while ((getline message < errors) > 0) {
    if (message ~ /: (warning|error): style of line directive is a GCC extension/) {
      sub(/:[0-9]+:[0-9]+: (warning|error): style of line directive is a GCC extension.*$/, "", message)
      once("L\t" absolute(message))
    } else if (failure == "" && message ~ /(^|: )(fatal )?error: /) failure = message
  }
  if (status != 0) once("F\t" source "\t" failure)
}
]=])
file(WRITE "${scratch}/build.ninja" "rule preprocess\n  command = $cmd\n\n${edges}")
find_program(NINJA_PROGRAM ninja)
file(STRINGS "${build}/CMakeCache.txt" make_program REGEX "^CMAKE_MAKE_PROGRAM:")
if(make_program MATCHES "=(.+)$" AND EXISTS "${CMAKE_MATCH_1}")
  set(NINJA_PROGRAM "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND "${NINJA_PROGRAM}" -C "${scratch}" -j ${JOBS} -k 0 --quiet
                RESULT_VARIABLE ninja_failed OUTPUT_VARIABLE ninja_output ERROR_VARIABLE ninja_output)
if(ninja_failed)
  fault("${scratch}/build.ninja" "the preprocessing did not run (${ninja_failed}):\n${ninja_output}")
endif()
execute_process(COMMAND sh -c "cat *.records | LC_ALL=C sort -u > records" WORKING_DIRECTORY "${scratch}")
file(STRINGS "${scratch}/records" records ENCODING UTF-8)

# Each file of the tree with what it does, in the order of the records (sorted by kind and file).
set(named "")
foreach(record IN LISTS records)
  if(NOT record MATCHES "^([A-Z])\t([^\t]*)\t?(.*)$")
    continue()
  endif()
  set(kind "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  set(detail "${CMAKE_MATCH_3}")
  if(kind STREQUAL "F")
    fault("${path}" "does not preprocess with its own flags (${detail}); the gate reads a built folder")
    continue()
  endif()
  tree_file("${path}" shown)
  if(shown STREQUAL "")
    continue()
  endif()
  if(kind STREQUAL "P")
    set(what "a pragma: ${detail}")
  elseif(kind STREQUAL "S")
    set(what "read as a system header, whose warnings the compiler does not report")
  elseif(kind STREQUAL "R")
    set(what "goes on as another file (${detail}) by a #line or line marker")
  elseif(kind STREQUAL "L")
    set(what "a line marker (# <line> \"<file>\" <flags>), which the compiler takes for a new file or a system header")
  else()
    set(what "defines QT_NO_DEPRECATED_WARNINGS, which silences the warnings of Qt's deprecated parts")
  endif()
  if(NOT shown IN_LIST named)
    list(APPEND named "${shown}")
    set("what_${shown}" "${what}")
  else()
    string(APPEND "what_${shown}" "; ${what}")
  endif()
endforeach()
foreach(shown IN LISTS named)
  fault("${shown}" "${what_${shown}}")
endforeach()
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")

if(faults)
  message(FATAL_ERROR "The warnings gate: what would let a warning pass unseen (the compile lines of "
                      "${compile_commands}, the build of ${build}/build.ninja, what the compiler reads of "
                      "${tree}):\n${faults}")
endif()
list(JOIN required_warning_words " " required_text)
message(STATUS "${count} compile lines, each with ${required_text} and no other warning word; "
               "every compile of the build among them, through the compiler itself or ccache; no compiler "
               "in another step; no pragma, line marker or system header in what they read of the tree "
               "(preprocessed on ${JOBS} jobs, ${seconds} s)")
