# cmake -DCOMPILE_COMMANDS=<build>/compile_commands.json -DSOURCE_DIR=<source tree> -P check_warnings.cmake
#
# The warnings gate: reads the compile line of every source the build compiles, as the compiler gets it
# (the build's compile_commands.json), and fails when one of them lacks -Wall or -Wextra or turns a
# warning off. GCC obeys -w wherever it stands on the line, so the line itself is what counts, whatever
# put the flag there: a target's options, a source file's options, CMAKE_CXX_FLAGS, the usage
# requirements of a linked library, the old COMPILE_FLAGS properties or a generator expression. Refused:
#   -w and --no-warnings                   every warning off;
#   -Wno-<warning> (-Wno-error included)   one warning off, or warnings no longer errors; only
#                                          -Wno-error=<warning> is let through, which keeps the warning;
#   -isystem <folder of the tree>          the project's own headers taken for system headers, whose
#                                          warnings the compiler keeps to itself.
# The tree compiles no one else's sources, so every line is checked. Needs no build: the file is
# written when the build folder is configured.
cmake_minimum_required(VERSION 3.25)

if(NOT COMPILE_COMMANDS OR NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DCOMPILE_COMMANDS=<file> -DSOURCE_DIR=<folder> -P check_warnings.cmake")
endif()
if(NOT EXISTS "${COMPILE_COMMANDS}")
  message(FATAL_ERROR "${COMPILE_COMMANDS} does not exist: configure with CMAKE_EXPORT_COMPILE_COMMANDS ON")
endif()
file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count ERROR_VARIABLE json_error LENGTH "${commands}")
if(json_error OR NOT count GREATER 0)
  message(FATAL_ERROR "${COMPILE_COMMANDS} lists no compile line ${json_error}")
endif()
file(REAL_PATH "${SOURCE_DIR}" tree)

set(faults "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(JSON directory GET "${commands}" ${i} directory)
  string(JSON line ERROR_VARIABLE no_command GET "${commands}" ${i} command)
  if(no_command)
    # The other form of an entry: the arguments as a list.
    string(JSON arguments GET "${commands}" ${i} arguments)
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

  set(wrong "")
  foreach(needed IN ITEMS -Wall -Wextra)
    if(NOT needed IN_LIST words)
      list(APPEND wrong "lacks ${needed}")
    endif()
  endforeach()
  set(system_folder FALSE)
  foreach(word IN LISTS words)
    if(system_folder)
      set(system_folder FALSE)
      set(folder "${word}")
    elseif(word STREQUAL "-isystem")
      set(system_folder TRUE)
      continue()
    elseif(word MATCHES "^-isystem(.+)$")
      set(folder "${CMAKE_MATCH_1}")
    else()
      if(word MATCHES "^(-w|--no-warnings|-Wno-.*)$" AND NOT word MATCHES "^-Wno-error=")
        list(APPEND wrong "turns warnings off with ${word}")
      endif()
      continue()
    endif()
    file(REAL_PATH "${folder}" folder BASE_DIRECTORY "${directory}")
    string(FIND "${folder}/" "${tree}/" at)
    if(at EQUAL 0)
      list(APPEND wrong "takes the tree's own headers in ${folder} for system headers (-isystem)")
    endif()
  endforeach()
  if(wrong)
    list(JOIN wrong "; " reasons)
    string(APPEND faults "  ${file}: ${reasons}\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Compile lines that do not carry the warnings of every source "
                      "(-Wall -Wextra, nothing turned off), in ${COMPILE_COMMANDS}:\n${faults}")
endif()
message(STATUS "${count} compile lines, each with -Wall -Wextra and no warning turned off")
