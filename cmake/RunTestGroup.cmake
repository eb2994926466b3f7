# cmake -DPROGRAM=<test program> -DFILTER=<case>:<case>... -DLISTED=<count> -DSKIP_LOG=<file> -DSKIP_MARK=<mark>
#       -P RunTestGroup.cmake
#
# Runs one group of cases (cmake/TestGroups.cmake) in one process of the test program, its output shown as
# it comes, and tells what the program's status alone would not: the group fails when the program fails
# or when it ran another number of cases than the group lists (a case its filter missed would otherwise
# pass unrun); each skipped case is named in the output and added to SKIP_LOG (one name a line, which the
# sanitizer run prints at its end); a group whose every case was skipped, and that neither failed nor
# missed a case, says so in the line that ctest takes for a skipped test (SKIP_REGULAR_EXPRESSION), which
# ends in SKIP_MARK: a mark the cases are not told, as TestGroups.cmake explains.
cmake_minimum_required(VERSION 3.25)
if(NOT SKIP_MARK MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "test group: no mark for the line of a group whose every case skipped (-DSKIP_MARK)")
endif()
execute_process(COMMAND "${PROGRAM}" "--gtest_filter=${FILTER}"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE
                RESULT_VARIABLE status)
# One line per case that ended: "[       OK ] S.C (N ms)", "[  SKIPPED ] S.C (N ms)", "[  FAILED  ] S.C (N ms)"
# or, for a parameterised case, "[  FAILED  ] S.C/1, where GetParam() = ... (N ms)".
string(REGEX MATCHALL "\n\\[ +(OK|SKIPPED|FAILED) +\\] [^ \n,]+(, where [^\n]*)? \\([0-9]+ ms\\)" ended "\n${output}")
list(LENGTH ended ran)
set(skipped "")
foreach(line IN LISTS ended)
  if(line MATCHES "^\n\\[  SKIPPED \\] ([^ \n,]+)")
    list(APPEND skipped "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH skipped skipped_count)
if(skipped)
  list(JOIN skipped "\n" skipped_lines)
  file(APPEND "${SKIP_LOG}" "${skipped_lines}\n")
  list(JOIN skipped ", " skipped_text)
  message("test group: ${skipped_count} of ${LISTED} cases skipped: ${skipped_text}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "test group: the program ended with ${status}")
endif()
if(NOT ran EQUAL LISTED)
  message(FATAL_ERROR "test group: ${ran} cases ran of the ${LISTED} the group lists (--gtest_filter=${FILTER})")
endif()
if(skipped_count EQUAL LISTED)
  message("test group: every case skipped (${SKIP_MARK})")
endif()
