# feedsuite_library(<name> [DEPS <targets>...])
# Builds the library of the calling folder from every .cpp/.h below it (recursively), so that adding a
# source file needs no edit here. A folder without sources yet becomes an interface library.
function(feedsuite_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(_has_cpp FALSE)
  foreach(_s IN LISTS _sources)
    if(_s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(_has_cpp)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# feedsuite_tests(<library>)
# One test executable per library: every *_test.cpp in tests/<library>/, run by ctest. Sources below a
# helpers/ folder are left out: they are small programs of their own that the tests start.
function(feedsuite_tests lib)
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _tests EXCLUDE REGEX "/helpers/")
  set(_has_cpp FALSE)
  foreach(_s IN LISTS _tests)
    if(_s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    return()
  endif()
  set(_exe ${lib}_tests)
  add_executable(${_exe} ${_tests})
  target_link_libraries(${_exe} PRIVATE ${lib} feedsuite_test_main GTest::gtest GTest::gmock feedsuite_glpk)
  target_compile_definitions(${_exe} PRIVATE
    FEEDSUITE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FEEDSUITE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    FEEDSUITE_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
  # Every test case is registered with CTest by its name, so ctest lists and reports each one and runs
  # them in parallel. The cases are listed when ctest runs (the executable's own main sets up the
  # offscreen application for the listing too), and each case runs in a process of its own with fresh
  # temporary settings and runtime folders.
  include(GoogleTest)
  # Value-parameterised cases are named by their suites' name generators (Suite.Test/ftps_5000), not
  # by the printed parameter.
  gtest_discover_tests(${_exe}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# feedsuite_check_warnings()
# Fails the configuration when a target that compiles sources lacks the warnings every target carries
# (-Wall -Wextra, set for the whole tree in the top CMakeLists.txt) or turns one off (-w, -Wno-...): a new
# warning anywhere must fail the test command's build. Called once, after every folder was added.
function(feedsuite_check_warnings)
  set(_dirs ${PROJECT_SOURCE_DIR})
  while(_dirs)
    list(POP_FRONT _dirs _dir)
    get_property(_subdirs DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_subdirs})
    get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
      get_target_property(_type ${_target} TYPE)
      if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      get_target_property(_options ${_target} COMPILE_OPTIONS)
      if(NOT _options)
        set(_options "")
      endif()
      set(_off ${_options})
      list(FILTER _off INCLUDE REGEX "^-w$|^-Wno-")
      if(NOT "-Wall" IN_LIST _options OR NOT "-Wextra" IN_LIST _options OR _off)
        message(FATAL_ERROR "${_target} (${_dir}) is not compiled with the warnings of every target: "
                            "its options are '${_options}'")
      endif()
    endforeach()
  endwhile()
endfunction()
