# cmake "-DCHECKER=<python;removal_roads.py;--tree;...;--list;roads.txt>" -DBUILD=<build> -DARCHIVES=<listing>
#       -DPROGRAM_MAP=<map> -DMODULE_MAP=<map> -DPRODUCT_MAP=<map> -DSHARED=<library> -DBARE=<object>
#       -DWORK_DIR=<scratch>
#       -P link_test.cmake
#
# The checker reads a link whole, as it reads the product's programs: the fixture program of link/ links an OBJECT
# library and a SHARED library, and a MODULE library ships beside it, each of which removes a file; read through the
# two maps (as a part of the product, with the product's list), it fails (1) and names exactly those three roads,
# each at a line that says "// road". What it cannot read so it refuses (2), saying what: a shared library without
# the map of its own link, a static library the listing does not name (a program of the product's, PRODUCT_MAP,
# read without the listing), an input outside the tree, the build and the system's folders, a map that is not
# there, an object without line tables.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/named_roads.cmake)
file(MAKE_DIRECTORY "${WORK_DIR}")
set(links --build "${BUILD}" --archives "${ARCHIVES}")

execute_process(COMMAND ${CHECKER} --part ${links} --link "${PROGRAM_MAP}" --link "${MODULE_MAP}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  fail("the fixture's link: the check ended with ${rc}, not with 1 (a road not listed):\n${out}${err}")
endif()
set(expected "module.cpp dropInModule unlink" "objects.cpp dropInObjectLibrary QFile::remove"
             "shared.cpp dropInSharedLibrary QFile::remove")
named_roads("${out}" link found)
foreach(misplaced IN LISTS found_misplaced)
  fail("${misplaced}")
endforeach()
if(NOT found STREQUAL expected)
  fail("the fixture's link: the check named\n  ${found}\nnot\n  ${expected}\n${out}")
endif()

# The refusals: "<name>|<what the checker is given>|<what its message says>", a given ","-list with WORK_DIR's
# files written below.
get_filename_component(shared_name "${SHARED}" NAME)
file(COPY "${SHARED}" DESTINATION "${WORK_DIR}/copied")
file(READ "${PROGRAM_MAP}" map)
string(REGEX REPLACE "\nLOAD [^\n]*/${shared_name}\n" "\nLOAD ${WORK_DIR}/copied/${shared_name}\n" unmapped "${map}")
if(unmapped STREQUAL map)
  fail("the fixture program's map names no ${SHARED}")
endif()
file(WRITE "${WORK_DIR}/unmapped.map" "${unmapped}")
file(WRITE "${WORK_DIR}/outside.map" "${map}\nLOAD /nonexistent-removal-fixture/libelsewhere.so\n")
file(WRITE "${WORK_DIR}/no_archives.txt" "")
file(WRITE "${WORK_DIR}/bare.txt" "${BARE}\n")
set(refusals
  "a shared library without its map|--link,${WORK_DIR}/unmapped.map|without the map of its own link beside it"
  "a static library not listed|--archives,${WORK_DIR}/no_archives.txt,--link,${PRODUCT_MAP}|the listing of the build's libraries does not name"
  "an input outside|--link,${WORK_DIR}/outside.map|outside the tree, the build and the system's folders"
  "a map that is not there|--link,${WORK_DIR}/none.map|the map of a link cannot be read"
  "an object without line tables|${WORK_DIR}/bare.txt|objects without line tables[^\n]*-g1[^\n]*:\n  ${BARE}")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" parts "${refusal}")
  list(GET parts 0 name)
  list(GET parts 1 given)
  list(GET parts 2 said)
  string(REPLACE "," ";" given "${given}")
  execute_process(COMMAND ${CHECKER} --part ${links} ${given} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    fail("${name}: the check ended with ${rc}, not with 2 (it cannot read what it is given):\n${out}${err}")
  elseif(NOT err MATCHES "${said}")
    fail("${name}: the check did not say \"${said}\":\n${err}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed")
endif()
