# velmora_library(NAME DIRS... DEPS ... [REGISTERS]): a static library of every .cpp below the given
# folders. New source files are picked up by the glob without editing CMake. REGISTERS marks a library
# whose files register scenes or components with static objects (RegisterScene, RegisterComponent):
# a static library drops those unless it is linked whole, so every program and test of the project
# that links such a library links it whole (velmora_link_registering_libraries), and the program
# links all of them.
function(velmora_library name)
  cmake_parse_arguments(ARG "REGISTERS" "" "DIRS;DEPS" ${ARGN})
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
  if(ARG_REGISTERS AND sources)
    set_property(GLOBAL APPEND PROPERTY VELMORA_REGISTERING_LIBRARIES ${name})
  endif()
endfunction()

# The executables defined in `dir` and the folders below it.
function(velmora_executables_below dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    velmora_executables_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Links every REGISTERS library whole into every executable that links it, directly or through
# another library. Called once, deferred to the end of the configuration, so that it sees every
# library and every executable.
function(velmora_link_registering_libraries)
  get_property(libs GLOBAL PROPERTY VELMORA_REGISTERING_LIBRARIES)
  velmora_executables_below(${PROJECT_SOURCE_DIR} executables)
  foreach(exe IN LISTS executables)
    foreach(lib IN LISTS libs)
      set_property(TARGET ${exe} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
    endforeach()
  endforeach()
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
