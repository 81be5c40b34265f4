# The browser build: Debian's emscripten, with the libraries that tools/web/deps.sh built with it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(VELMORA_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/web/deps/prefix" CACHE PATH
  "The browser build's libraries (built by tools/web/deps.sh)")
get_filename_component(VELMORA_WEB_DEPS "${VELMORA_WEB_DEPS}" ABSOLUTE)
# Ahead of emscripten's own folder, whose SDL2 package would ask for a download of its port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${VELMORA_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${VELMORA_WEB_DEPS}")

# Programs built here (the tests, CMake's own try-runs) run under the system's node; its built-in
# fetch would stand in the way of emscripten's runtime.
find_program(VELMORA_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VELMORA_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)
