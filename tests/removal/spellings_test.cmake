# cmake "-DCHECKER=<python;removal_roads.py;--tree;...;--list;roads.txt>" -DOBJECTS=<listing> -DWORK_DIR=<scratch>
#       -P spellings_test.cmake
#
# Each source of spellings/ is one road the product could take, spelled so that no reading of the source text
# would see it, compiled as the product is: the checker, run on its object as on a part of the product with the
# product's list and spellings/listed.txt, fails (1) and names exactly the roads the table below gives it, each at
# a line of the source that says "// road" (an address kept in data has no line: it is named by its symbol). A
# road that listed.txt gives is named for a call beyond its count, with each of its calls.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/named_roads.cmake)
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
  "function_object.cpp|function_object.cpp dropperObject unlink"
  "remover_helper.cpp|remover_helper.cpp dropAnyFreeFile remover::removeIfFree"
  "second_call.cpp|second_call.cpp failJournal QFile::remove"
  "same_name.cpp|same_name.cpp removeJournal QFile::remove"
  "found_by_name.cpp|found_by_name.cpp dropThroughDlsym dlsym,found_by_name.cpp loadByName dlopen,\
found_by_name.cpp dropThroughQt QLibrary::resolve"
  "program_start.cpp|program_start.cpp dropByExecute QProcess::execute,program_start.cpp dropByStart QProcess::start,\
program_start.cpp dropByStartDetached QProcess::startDetached,program_start.cpp dropByShell system,\
program_start.cpp dropByExec execvp,program_start.cpp dropBySpawn posix_spawnp")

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
  named_roads("${out}" spellings found)
  foreach(misplaced IN LISTS found_misplaced)
    fail("${source}: ${misplaced}")
  endforeach()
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
