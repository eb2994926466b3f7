# cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder> -P install_prefixes_test.cmake
#
# Installs the build into two prefixes below WORK_DIR (one with a blank in its name, one given with a
# trailing "/") and checks for each: every file the install reports lies below the prefix, and the
# installer's settings file <prefix>/etc/xdg/feedsuite/HKEY_LOCAL_MACHINE.ini names <prefix>/share/feedsuite,
# a folder the same install filled; and the installed single-mix program starts from <prefix>/bin for a
# user with a fresh home and none of the program's variables. The prefixes are removed again when the
# checks pass.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptTest.cmake)
foreach(name IN ITEMS "first" "second prefix")
  set(prefix "${WORK_DIR}/${name}")
  set(given "${prefix}")
  if(name STREQUAL "first")
    set(given "${prefix}/")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${given}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("cmake --install --prefix ${given} failed (${rc}): ${err}")
    continue()
  endif()

  # Every installed file, as the install lists it.
  string(REGEX MATCHALL "-- (Installing|Up-to-date): [^\n]*" lines "${out}")
  list(LENGTH lines count)
  if(count LESS 10)
    fail("the install into ${prefix} reported ${count} files:\n${out}")
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^-- [^:]*: " "" path "${line}")
    string(FIND "${path}" "${prefix}/" at)
    if(NOT at EQUAL 0)
      fail("installed outside ${prefix}: ${path}")
    endif()
  endforeach()

  set(settings "${prefix}/etc/xdg/feedsuite/HKEY_LOCAL_MACHINE.ini")
  if(NOT EXISTS "${settings}")
    fail("no settings file ${settings}")
    continue()
  endif()
  file(READ "${settings}" text)
  set(expected "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=${prefix}/share/feedsuite\nPKrmdo=1\n")
  if(NOT text STREQUAL expected)
    fail("${settings} holds\n${text}\nexpected\n${expected}")
  endif()
  foreach(file IN ITEMS "bin/Ruduva_Rir28" "bin/Pelvan_Riz10" "share/feedsuite/user-data/PVNREFMAT.DBF")
    if(NOT EXISTS "${prefix}/${file}")
      fail("the install into ${prefix} lacks ${file}")
    endif()
  endforeach()

  # The installed program starts as it is, for a user with a fresh home and none of the program's
  # variables: it finds its installer's settings below its prefix and prepares the user data root from
  # the program folder they name (the smoke start ends at its first dialog, and fails on an error box).
  set(home "${WORK_DIR}/home of ${name}")
  file(MAKE_DIRECTORY "${home}/runtime")
  file(CHMOD "${home}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FEEDSUITE_CONFIG_DIR --unset=FEEDSUITE_SYSTEM_CONFIG_DIR
                          --unset=XDG_CONFIG_HOME --unset=XDG_DOCUMENTS_DIR --unset=XDG_CONFIG_DIRS
                          "HOME=${home}" "XDG_RUNTIME_DIR=${home}/runtime" QT_QPA_PLATFORM=offscreen
                          FEEDSUITE_SMOKE_START=1 "${prefix}/bin/Ruduva_Rir28"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    fail("${prefix}/bin/Ruduva_Rir28 did not start with a fresh home (${rc}):\n${out}${err}")
  elseif(NOT EXISTS "${home}/Documents/Ruduva_Rir28 Veriler/PVNREFMAT.DBF")
    fail("${prefix}/bin/Ruduva_Rir28 started without preparing the user data root in ${home}/Documents")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed checks; the installs stay in ${WORK_DIR}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "both installs below their prefixes, each with its own settings file, and each starts")
