# cmake "-DCHECKER=<python;removal_roads.py;--tree;...;--list;roads.txt>" -DOBJECTS=<listing> -DWORK_DIR=<scratch>
#       -P spellings_test.cmake
#
# Each source of spellings/ is one road the product could take, spelled so that no reading of the source text
# would see it, compiled as the product is: the checker, run on its object as on a part of the product with the
# product's list, fails (1) and names exactly the roads the table below gives it, each at a line of the source
# that says "// road" (an address kept in data has no line: it is named by its symbol).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
file(MAKE_DIRECTORY "${WORK_DIR}")
file(STRINGS "${OBJECTS}" objects)

# "<source>|<road>[,<road>]...", a road "<file> <function> <primitive>" or "data <symbol> <primitive>".
set(cases
  "qdir_variable.cpp|qdir_variable.cpp dropThroughFolder QDir::remove"
  "namespace_alias.cpp|namespace_alias.cpp dropThroughAlias std::filesystem::remove"
  "file_pointer.cpp|file_pointer.cpp dropThroughPointer QFile::remove"
  "c_remove.cpp|c_remove.cpp dropAsC remove"
  "split_call.cpp|split_call.cpp dropSplit unlink"
  "unlink_pointer.cpp|unlink_pointer.cpp dropperOfTheSystem unlink"
  "qfile_remove_pointer.cpp|qfile_remove_pointer.cpp dropperOfQt QFile::remove"
  "pointer_table.cpp|data kDroppers unlink"
  "included_inl.cpp|rename_over.inl renameOver rename"
  "remover_call.cpp|remover_call.cpp dropAnyMatrixCopy removeNeverUserData"
  "system_call.cpp|system_call.cpp dropBySystemCall syscall"
  "save_file.cpp|save_file.cpp saveOver QSaveFile::commit,save_file.cpp saveOver QSaveFile::~QSaveFile"
  "own_unit_call.cpp|own_unit_call.cpp dropInOwnUnit platform::removeOwnFile"
  "batch_unit.cpp|batched.inl dropBatched unlink"
  "inlined_primitive.cpp|inlined_primitive.cpp dropByName SFDELETE"
  "function_object.cpp|function_object.cpp dropperObject unlink")

# The line `number` (from 1) of `file`.
function(line_of file number out)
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

set(sources ${CMAKE_CURRENT_LIST_DIR}/spellings)
set(tried "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 source)
  list(GET parts 1 roads)
  string(REPLACE "," ";" expected "${roads}")
  list(APPEND tried "${source}")
  set(object "")
  foreach(o IN LISTS objects)
    string(REPLACE "." "\\." pattern "/spellings/${source}.o")
    if(o MATCHES "${pattern}$")
      set(object "${o}")
    endif()
  endforeach()
  if(NOT object)
    fail("${source}: no object of it in ${OBJECTS}")
    continue()
  endif()
  file(WRITE "${WORK_DIR}/${source}.txt" "${object}\n")
  execute_process(COMMAND ${CHECKER} --part "${WORK_DIR}/${source}.txt"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    fail("${source}: the check ended with ${rc}, not with 1 (a road not listed):\n${out}${err}")
    continue()
  endif()
  string(REGEX MATCHALL "[^\n]+ calls [^\n]+" named "${out}")
  set(found "")
  foreach(line IN LISTS named)
    if(line MATCHES "^tests/removal/spellings/([^:]+):([0-9]+): ([^ ]+) calls ([^ ]+)$")
      set(road "${CMAKE_MATCH_1} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}")
      line_of("${sources}/${CMAKE_MATCH_1}" ${CMAKE_MATCH_2} written)
      if(NOT written MATCHES "// road")
        fail("${source}: ${road} named at a line that is not the road's: ${written}")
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
  list(SORT expected)
  if(NOT found STREQUAL expected)
    fail("${source}: the check named\n  ${found}\nnot\n  ${expected}\n${out}")
  endif()
endforeach()

# Every spelling is in the table.
file(GLOB written RELATIVE "${sources}" "${sources}/*.cpp")
foreach(source IN LISTS written)
  if(NOT source IN_LIST tried)
    fail("${source}: a spelling the table does not try")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed")
endif()
