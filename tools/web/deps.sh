#!/usr/bin/env bash
# Builds the browser build's libraries with emcc from Debian's own source packages, once:
# zlib, libpng, freetype, ogg, vorbis, SDL2, SDL2_ttf, SDL2_image, SDL2_mixer, SQLite and GoogleTest
# (for the test suites under node). The sources come through a private APT configuration kept in the
# build folder (its own source list, package lists and cache), so the machine's apt set-up is never
# touched. The result is installed into DEPS/prefix; DEPS/prefix/.stamp records what was built, and a
# later run with the same recipe returns at once.
#
#   tools/web/deps.sh DEPS_DIR
set -euo pipefail

DEPS=$(mkdir -p "$1" && cd "$1" && pwd)
PREFIX=$DEPS/prefix
SRC=$DEPS/src
APTDIR=$DEPS/apt
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
HERE=$(cd "$(dirname "$0")" && pwd)

# The recipe's fingerprint: this script itself. Changing it builds everything again.
RECIPE=$(sha256sum "$0" | cut -d' ' -f1)
if [ -f "$PREFIX/.stamp" ] && [ "$(cat "$PREFIX/.stamp")" = "$RECIPE" ]; then
  exit 0
fi

source "$HERE/env.sh"

# Debian source packages, by source package name.
PACKAGES=(zlib libpng1.6 freetype libogg libvorbis libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3)

log() { echo "web deps: $*" >&2; }

# --- a private APT configuration ----------------------------------------------------------------------
# A copy of the machine's own Debian source list with "deb-src" added; lists, cache and lock files
# live below DEPS/apt.
setup_apt() {
  mkdir -p "$APTDIR/etc/sources.list.d" "$APTDIR/etc/preferences.d" "$APTDIR/state/lists/partial" \
    "$APTDIR/cache/archives/partial"
  : > "$APTDIR/etc/sources.list"
  rm -f "$APTDIR"/etc/sources.list.d/*
  local f n=0
  # Only source lists are read (apt-get source needs no binary lists), and only of the release
  # itself and its updates: the libraries' versions there are the ones the game is tested with.
  # deb822 files: every stanza that names a Debian archive, with its types set to "deb-src".
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /debian/ && !/debian-security/ { gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" \
      > "$APTDIR/etc/sources.list.d/$n.sources"
    n=$((n + 1))
  done
  # one-line files: each Debian "deb" line once more as "deb-src".
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^[[:space:]]*deb[[:space:]].*debian' "$f" | grep -v debian-security |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >> "$APTDIR/etc/sources.list" || true
  done
  cat > "$APTDIR/apt.conf" <<CONF
Dir::Etc::SourceList "$APTDIR/etc/sources.list";
Dir::Etc::SourceParts "$APTDIR/etc/sources.list.d";
Dir::Etc::Preferences "$APTDIR/etc/preferences";
Dir::Etc::PreferencesParts "$APTDIR/etc/preferences.d";
Dir::State "$APTDIR/state";
Dir::State::Lists "$APTDIR/state/lists";
Dir::Cache "$APTDIR/cache";
Dir::Cache::Archives "$APTDIR/cache/archives";
APT::Sandbox::User "$(id -un)";
Acquire::Languages "none";
CONF
  export APT_CONFIG=$APTDIR/apt.conf
  if [ ! -f "$APTDIR/state/.updated" ]; then
    log "reading Debian's source lists (private APT configuration in $APTDIR)"
    apt-get update -qq
    touch "$APTDIR/state/.updated"
  fi
}

fetch() {
  local pkg=$1
  if [ -f "$SRC/.$pkg.fetched" ]; then return; fi
  log "fetching the source package $pkg"
  (cd "$SRC" && apt-get source -qq "$pkg" >/dev/null)
  touch "$SRC/.$pkg.fetched"
}

# The unpacked source folder of a package (apt-get source makes NAME-VERSION).
srcdir() {
  local name=$1
  find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$name-[0-9]*" | sort | tail -1
}

cmake_build() {  # cmake_build SOURCE_DIR BUILD_NAME [cmake args...]
  local src=$1 name=$2
  shift 2
  rm -rf "$DEPS/build/$name"
  emcmake cmake -S "$src" -B "$DEPS/build/$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE" -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS" \
    "$@" >"$DEPS/build/$name.log" 2>&1 || { tail -40 "$DEPS/build/$name.log"; return 1; }
  cmake --build "$DEPS/build/$name" -j "$JOBS" >>"$DEPS/build/$name.log" 2>&1 || { tail -40 "$DEPS/build/$name.log"; return 1; }
  cmake --install "$DEPS/build/$name" >>"$DEPS/build/$name.log" 2>&1
}

mkdir -p "$SRC" "$PREFIX/include" "$PREFIX/lib" "$DEPS/build"
setup_apt
for p in "${PACKAGES[@]}"; do fetch "$p"; done

# --- the libraries, each built into DEPS/prefix ---------------------------------------------------------

build_zlib() {  # zlib's own configure script (its CMake build names the library differently)
  local s
  s=$(srcdir zlib)
  rm -rf "$DEPS/build/zlib" && cp -a "$s" "$DEPS/build/zlib"
  (cd "$DEPS/build/zlib" && CFLAGS="$WEB_CFLAGS" emconfigure ./configure --static --prefix="$PREFIX" &&
    emmake make -j "$JOBS" libz.a && emmake make install) >"$DEPS/build/zlib.log" 2>&1 ||
    { tail -40 "$DEPS/build/zlib.log"; return 1; }
}

build_sqlite() {  # sqlite3.c is generated by the source tree's own configure and make (needs tclsh)
  local s
  s=$(srcdir sqlite3)
  rm -rf "$DEPS/build/sqlite" && mkdir -p "$DEPS/build/sqlite"
  (cd "$DEPS/build/sqlite" && "$s/configure" --disable-tcl --disable-readline >/dev/null && make sqlite3.c &&
    emcc $WEB_CFLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
      -c sqlite3.c -o sqlite3.o && emar rcs libsqlite3.a sqlite3.o &&
    cp sqlite3.h sqlite3ext.h "$PREFIX/include/" && cp libsqlite3.a "$PREFIX/lib/") \
    >"$DEPS/build/sqlite.log" 2>&1 || { tail -40 "$DEPS/build/sqlite.log"; return 1; }
}

log "building with $(emcc --version | head -1) into $PREFIX"
rm -f "$PREFIX/.stamp"
log "zlib" && build_zlib
log "freetype" && cmake_build "$(srcdir freetype)" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
log "ogg" && cmake_build "$(srcdir libogg)" ogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
log "vorbis" && cmake_build "$(srcdir libvorbis)" vorbis -DBUILD_TESTING=OFF
log "SDL2" && cmake_build "$(srcdir libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_TESTS=OFF
log "SDL2_ttf" && cmake_build "$(srcdir libsdl2-ttf)" sdl2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
# SDL_image decodes PNG and JPEG with its bundled stb_image and writes PNG with its bundled miniz
# ("vendored": so its installed package asks for no libpng or libjpeg).
log "SDL2_image" && cmake_build "$(srcdir libsdl2-image)" sdl2_image -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
log "SDL2_mixer" && cmake_build "$(srcdir libsdl2-mixer)" sdl2_mixer -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_WAVE=ON
log "SQLite" && build_sqlite
log "GoogleTest" && cmake_build /usr/src/googletest googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON

# Header-only libraries come from the machine's Debian packages (Boost, nlohmann/json, fmt used
# header-only); linked here so that the build needs no system include folder.
for h in boost nlohmann fmt; do ln -sfn "/usr/include/$h" "$PREFIX/include/$h"; done

echo "$RECIPE" > "$PREFIX/.stamp"
log "done"
