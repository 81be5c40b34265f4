# Sourced by the browser build's scripts: the settings Debian's emscripten needs with the system's node.
# emscripten's own tools find their node modules (acorn, terser, ...) in Debian's shared folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
NODE=$(command -v node)
export NODE
# Running a built .js under node 20: emscripten's runtime would otherwise pick node's own fetch.
export NODE_OPTIONS="--no-experimental-fetch"
# Debian's emscripten brings its system libraries prebuilt (a frozen cache): EM_CACHE stays unset.
WEB_CFLAGS="-O2 -fexceptions"
