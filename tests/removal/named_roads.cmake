# What the removal check's script tests (spellings_test.cmake, link_test.cmake) read of its output.

# named_roads(<output> <folder> <out>): the roads the checker's <output> names, without repeats and sorted: for a
# source of tests/removal/<folder>/ "<file> <function> <primitive>", for an address kept in data "data <symbol>
# <primitive>", any other as its line stands. <out>_misplaced: each road named at a line of its source that does
# not say "// road".
function(named_roads output folder out)
  string(REGEX MATCHALL "[^\n]+ calls [^\n]+" named "${output}")
  set(found "")
  set(misplaced "")
  foreach(line IN LISTS named)
    if(line MATCHES "^tests/removal/${folder}/([^:]+):([0-9]+): ([^ ]+) calls ([^ ]+)$")
      set(road "${CMAKE_MATCH_1} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}")
      set(number ${CMAKE_MATCH_2})
      _line_of("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${folder}/${CMAKE_MATCH_1}" ${number} written)
      if(NOT written MATCHES "// road")
        list(APPEND misplaced "${road} named at line ${number} of its source, which does not say // road")
      endif()
    elseif(line MATCHES ": data ([^ ]+) calls ([^ ]+)$")
      set(road "data ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    else()
      set(road "${line}")
    endif()
    list(APPEND found "${road}")
  endforeach()
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
  set(${out}_misplaced "${misplaced}" PARENT_SCOPE)
endfunction()

# The line `number` (from 1) of `file`.
function(_line_of file number out)
  file(READ "${file}" text)
  foreach(i RANGE 2 ${number})
    string(FIND "${text}" "\n" at)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${text}" ${at} -1 text)
  endforeach()
  string(FIND "${text}" "\n" end)
  string(SUBSTRING "${text}" 0 ${end} line)
  set(${out} "${line}" PARENT_SCOPE)
endfunction()
