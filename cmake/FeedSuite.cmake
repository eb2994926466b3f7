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
