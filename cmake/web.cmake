# The browser build (emscripten): libraries from tools/web/deps.sh, header-only libraries from the
# folder it fills, and the program's page settings (velmora_web_page).
if(NOT VELMORA_WEB_DEPS)
  message(FATAL_ERROR "The browser build is configured through tools/web.sh (cmake --preset web)")
endif()

# A page cannot listen for connections: the game talks to the server that serves the page.
set(VELMORA_EMBEDDED_SERVER OFF CACHE BOOL "" FORCE)

# C++ exceptions are off by default in emscripten; the game uses them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Linking a library whole (the scenes register themselves with static objects); CMake knows no such
# feature for emscripten, whose linker takes the usual flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
# <coroutine> for libc++ 13.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers INTERFACE ${VELMORA_WEB_DEPS}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${VELMORA_WEB_DEPS}/include)
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${VELMORA_WEB_DEPS}/include)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

if(NOT VELMORA_CORE_ONLY)
  find_package(SDL2 CONFIG REQUIRED)
  foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
    find_package(${lib} CONFIG REQUIRED)
    if(NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} INTERFACE IMPORTED)
      set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
  endforeach()
  find_package(SQLite3 REQUIRED)
  # The static packages do not name what they use in turn.
  foreach(lib vorbisfile vorbis ogg freetype z)
    find_library(VELMORA_WEB_LIB_${lib} ${lib} REQUIRED)
  endforeach()
  set_property(TARGET SDL2_mixer::SDL2_mixer APPEND PROPERTY INTERFACE_LINK_LIBRARIES
    ${VELMORA_WEB_LIB_vorbisfile} ${VELMORA_WEB_LIB_vorbis} ${VELMORA_WEB_LIB_ogg})
  set_property(TARGET SDL2_ttf::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES
    ${VELMORA_WEB_LIB_freetype} ${VELMORA_WEB_LIB_z})
endif()

# SDL's audio in the browser needs these two helpers of emscripten's runtime. Passed through a file:
# their names begin with "$", which no shell may see.
set(VELMORA_WEB_RUNTIME_FUNCS ${PROJECT_BINARY_DIR}/web_runtime_funcs.json)
file(WRITE ${VELMORA_WEB_RUNTIME_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The pictures and sounds come from the native build's asset generator (it runs on the build machine).
set(VELMORA_WEB_ASSETS "" CACHE PATH "The generated assets folder of a native build")

set(VELMORA_WEB_TESTS test_core test_table)
# Test programs run under node with the machine's own files (they read layouts and write temporary
# saves), with memory that grows as a whole table visit needs it.
add_link_options("SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s FETCH=1")
function(velmora_web_test target)
  target_link_options(${target} PRIVATE "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VELMORA_WEB_RUNTIME_FUNCS}")
endfunction()

# velmora_web_page(TARGET): the game as a page: TARGET.js + .wasm, its data file (layouts, strings, the
# intro's pictures and small fonts), the packages the page fetches while the intro shows (lobby.js +
# .data, table, sounds: tools/web/browser_assets.sh) and the page itself, all in <build>/site/.
function(velmora_web_page target)
  set(site ${PROJECT_BINARY_DIR}/site)
  set(web ${PROJECT_SOURCE_DIR}/src/app/web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
  if(NOT VELMORA_WEB_ASSETS OR NOT EXISTS ${VELMORA_WEB_ASSETS}/manifest.json)
    message(FATAL_ERROR "VELMORA_WEB_ASSETS must name a native build's generated assets (tools/web.sh sets it)")
  endif()
  find_package(Python3 COMPONENTS Interpreter REQUIRED)

  # The browser's copies of the pictures and sounds, sorted into packages.
  set(packs ${PROJECT_BINARY_DIR}/browser_assets)
  add_custom_command(OUTPUT ${packs}/sizes.txt
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/web/browser_assets.sh ${VELMORA_WEB_ASSETS} ${packs}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/browser_assets.sh ${VELMORA_WEB_ASSETS}/manifest.json VERBATIM)

  # The fonts, cut down to the characters the game shows: the intro starts with its own texts only
  # (a small download); the lobby's package brings the whole set (names a player may type) to
  # <font folder>/whole/, and the game puts them in the small ones' place. The engine finds them
  # where the desktop has them.
  set(font_dir /usr/share/fonts/truetype/nanum)
  set(fonts ${PROJECT_BINARY_DIR}/fonts)
  find_program(VELMORA_PYFTSUBSET pyftsubset REQUIRED)
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.hpp)
  add_custom_command(OUTPUT ${fonts}/chars.txt ${fonts}/own_chars.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}/whole
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web/font_chars.py ${PROJECT_SOURCE_DIR} > ${fonts}/chars.txt
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web/font_chars.py --own ${PROJECT_SOURCE_DIR} > ${fonts}/own_chars.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/font_chars.py ${text_sources})
  set(font_outputs)
  set(boot_fonts)
  set(whole_fonts)
  foreach(font NanumBarunGothic NanumBarunGothicBold)
    add_custom_command(OUTPUT ${fonts}/${font}.ttf ${fonts}/whole/${font}.ttf
      COMMAND ${VELMORA_PYFTSUBSET} ${font_dir}/${font}.ttf --text-file=${fonts}/own_chars.txt
        --output-file=${fonts}/${font}.ttf --layout-features=* 2>/dev/null
      COMMAND ${VELMORA_PYFTSUBSET} ${font_dir}/${font}.ttf --text-file=${fonts}/chars.txt
        --output-file=${fonts}/whole/${font}.ttf --layout-features=* 2>/dev/null
      DEPENDS ${fonts}/chars.txt ${fonts}/own_chars.txt ${font_dir}/${font}.ttf)
    list(APPEND font_outputs ${fonts}/${font}.ttf ${fonts}/whole/${font}.ttf)
    list(APPEND boot_fonts "SHELL:--preload-file ${fonts}/${font}.ttf@${font_dir}/${font}.ttf")
    list(APPEND whole_fonts --preload ${fonts}/whole/${font}.ttf@${font_dir}/whole/${font}.ttf)
  endforeach()
  add_custom_target(${target}_fonts DEPENDS ${font_outputs} ${packs}/sizes.txt)
  add_dependencies(${target} ${target}_fonts)

  # The packages fetched later: each a loader script and its data, mounted into the running game.
  set(packager /usr/share/emscripten/tools/file_packager.py)
  set(package_outputs)
  foreach(pack lobby table sounds)
    set(extra)
    if(pack STREQUAL "lobby")
      set(extra ${whole_fonts})
    endif()
    add_custom_command(OUTPUT ${site}/${pack}.data ${site}/${pack}.js
      COMMAND ${Python3_EXECUTABLE} ${packager} ${site}/${pack}.data --preload ${packs}/${pack}@/assets/generated ${extra}
        --js-output=${site}/${pack}.js --no-node
      DEPENDS ${packs}/sizes.txt ${font_outputs} VERBATIM)
    list(APPEND package_outputs ${site}/${pack}.data ${site}/${pack}.js)
  endforeach()
  add_custom_target(${target}_packages ALL DEPENDS ${package_outputs})

  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VELMORA_WEB_RUNTIME_FUNCS}"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS_createPath','FS_createDataFile','addRunDependency','removeRunDependency']"
    "SHELL:-l idbfs.js"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--js-library ${web}/gl_fixes.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets/source"
    "SHELL:--exclude-file */assets/site/*"
    "SHELL:--preload-file ${packs}/boot@/assets/generated"
    ${boot_fonts})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/gl_fixes.js ${packs}/sizes.txt ${font_outputs})
  add_custom_command(OUTPUT ${site}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${site}/index.html
    DEPENDS ${web}/index.html VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${site}/index.html)
  add_dependencies(${target} ${target}_page)
endfunction()
