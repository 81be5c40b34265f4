# velmora_library(NAME DIRS... DEPS ...): a static library of every .cpp below the given folders.
# New source files are picked up by the glob without editing CMake.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
endfunction()

# velmora_test(NAME DIR DEPS ...): one GoogleTest binary of every .cpp in a test folder.
function(velmora_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # The browser build runs the rules engine's and the table's suites (under node).
  if(EMSCRIPTEN AND NOT name IN_LIST VELMORA_WEB_TESTS)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELMORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(EMSCRIPTEN)
    velmora_web_test(${name})  # runs under node
  endif()
  # Each test carries its binary's name as a label: `ctest -L test_core` runs one suite.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} ENVIRONMENT
    "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
