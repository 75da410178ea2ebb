#!/usr/bin/env bash
# The browser build's toolchain and third-party libraries.
#
# Installs emscripten and chromium from Debian, then builds every library the
# game links from Debian's source packages with emscripten (its own ports need
# a download this machine cannot make). The result is a prefix (include/, lib/)
# in a cache folder outside the work tree, keyed by the source versions, the
# compiler and this recipe, so later builds on the same machine reuse it.
#
# Prints the prefix on its last line. Usage: web-deps.sh [JOBS]
set -euo pipefail

JOBS=${1:-3}
CACHE=${QUIBBLY_WEB_CACHE:-$HOME/.cache/quibbly-web}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(emscripten chromium dpkg-dev tcl python3)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}" >&2
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# emcc runs its JavaScript tools on node, which must see Debian's node modules
# (acorn) even when node itself comes from elsewhere.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The source packages, in build order.
SOURCES=(zlib freetype harfbuzz fribidi sqlite3 libwebp openssl libzip libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

# Debian's source entries: the machine's own sources, as deb-src, in a file of ours.
SRC_LIST=/etc/apt/sources.list.d/quibbly-web-src.sources
add_source_entries() {
  local entries=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$SRC_LIST" ] && continue
    grep -q '^URIs:.*debian' "$f" || continue
    entries+="$(sed 's/^Types:.*/Types: deb-src/' "$f")"$'\n\n'
  done
  if [ -z "$entries" ] && [ -f /etc/apt/sources.list ]; then
    entries="$(grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /')"
    SRC_LIST=/etc/apt/sources.list.d/quibbly-web-src.list
  fi
  [ -n "$entries" ] || { echo "web-deps: no Debian apt sources found" >&2; exit 1; }
  if [ ! -f "$SRC_LIST" ] || [ "$(cat "$SRC_LIST")" != "$entries" ]; then
    printf '%s' "$entries" | $SUDO tee "$SRC_LIST" >/dev/null
    $SUDO apt-get update -qq
  fi
}

# Every version the lists offer for a source package, newest first.
versions_of() { apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -u | sort -rV; }

add_source_entries
if [ -z "$(versions_of libsdl2)" ]; then $SUDO apt-get update -qq; fi

# The recipe part of the key: how the libraries are built (below the marker).
RECIPE=$(sed -n '/^# ---- How each library is built/,$p' "$0" | sha1sum | cut -c1-12)
EMCC=$(emcc --version | head -1)
offered=$(for s in "${SOURCES[@]}"; do echo "$s $(versions_of "$s" | tr '\n' ' ')"; done)
INDEX="$CACHE/index/$(printf '%s\n%s\n%s\n' "$offered" "$EMCC" "$RECIPE" | sha1sum | cut -c1-16)"

# A cache built from these lists before: nothing to do.
if [ -f "$INDEX" ]; then
  PREFIX="$CACHE/$(cat "$INDEX")"
  if [ -f "$PREFIX/.complete" ]; then echo "$PREFIX"; exit 0; fi
fi

# One build at a time per cache (they share the fetched sources).
mkdir -p "$CACHE/index"
exec 9>"$CACHE/.lock"
flock 9

# Fetch each source at the newest version the mirror still holds.
FETCH="$CACHE/sources.tmp"
rm -rf "$FETCH"
mkdir -p "$FETCH"
chosen=""
for s in "${SOURCES[@]}"; do
  got=""
  for v in $(versions_of "$s"); do
    if (cd "$FETCH" && apt-get source -qq --only-source "$s=$v" >"$FETCH/$s.log" 2>&1); then got=$v; break; fi
  done
  [ -n "$got" ] || { echo "web-deps: cannot fetch the source of $s:" >&2; cat "$FETCH/$s.log" >&2; exit 1; }
  chosen+="$s=$got"$'\n'
done
KEY=$(printf '%s%s\n%s\n' "$chosen" "$EMCC" "$RECIPE" | sha1sum | cut -c1-16)
PREFIX="$CACHE/$KEY"
if [ -f "$PREFIX/.complete" ]; then
  rm -rf "$FETCH"
  echo "$KEY" > "$INDEX"
  echo "$PREFIX"
  exit 0
fi

echo "web-deps: building into $PREFIX:" >&2
echo "$chosen" >&2
# A build stopped half way keeps the libraries it finished.
mkdir -p "$PREFIX/include" "$PREFIX/lib"
printf '%s' "$chosen" > "$PREFIX/versions.txt"
LOG="$PREFIX/build.log"

# ---- How each library is built (this part and below are in the cache key).

# The unpacked tree of a source package: its name, a dash, the version.
src_dir() { find "$FETCH" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
CFLAGS_WEB="-O2"
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
CMAKE_WEB=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB")

# Compiles the given C or C++ files into $PREFIX/lib/lib$1.a; flags before "--".
compile_lib() {
  local name=$1; shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local out="$FETCH/obj-$name"
  mkdir -p "$out"
  local f
  for f in "$@"; do echo "$f"; done | xargs -P "$JOBS" -I{} sh -c '
    f="$1"; shift; o="$0/$(echo "$f" | tr / _).o"
    case "$f" in *.c) cc=emcc ;; *) cc=em++ ;; esac
    $cc '"$CFLAGS_WEB"' "$@" -c "$f" -o "$o"' "$out" {} "${flags[@]}"
  rm -f "$PREFIX/lib/lib$name.a"
  emar rcs "$PREFIX/lib/lib$name.a" "$out"/*.o
}

build_zlib() {
  local d; d=$(src_dir zlib); cd "$d"
  compile_lib z -DHAVE_UNISTD_H -- adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp zlib.h zconf.h "$PREFIX/include/"
}

build_freetype() {
  local d; d=$(src_dir freetype); cd "$d"
  emcmake cmake -S . -B web-build "${CMAKE_WEB[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON \
    -DHAVE_UNISTD_H=1 -DHAVE_FCNTL_H=1
  cmake --build web-build -j "$JOBS" --target install
}

# HarfBuzz's single-file build, with FreeType.
build_harfbuzz() {
  local d; d=$(src_dir harfbuzz); cd "$d"
  compile_lib harfbuzz -DHAVE_FREETYPE=1 -DHB_NO_MT -I"$PREFIX/include/freetype2" -fno-exceptions -fno-rtti \
    -- src/harfbuzz.cc
  mkdir -p "$PREFIX/include/harfbuzz"
  cp src/hb.h src/hb-*.h "$PREFIX/include/harfbuzz/"
}

# The tables ship generated; only the config header is filled in (its
# configure script cannot run test programs under emscripten).
build_fribidi() {
  local d; d=$(src_dir fribidi); cd "$d"
  local v; v=$(sed -n "s/^m4_define(fribidi_\(major\|minor\|micro\)_version, \([0-9]*\)).*/\2/p" configure.ac | paste -sd' ')
  set -- $v
  sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
      -e "s/@FRIBIDI_VERSION@/$1.$2.$3/; s/@FRIBIDI_MAJOR_VERSION@/$1/; s/@FRIBIDI_MINOR_VERSION@/$2/" \
      -e "s/@FRIBIDI_MICRO_VERSION@/$3/; s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/" \
      -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" lib/fribidi-config.h.in > lib/fribidi-config.h
  compile_lib fribidi -Ilib -DHAVE_STDLIB_H=1 -DHAVE_STRING_H=1 -DHAVE_STRINGIZE=1 -DSTDC_HEADERS=1 \
    -DFRIBIDI_LIB_STATIC -- lib/*.c
  mkdir -p "$PREFIX/include/fribidi"
  cp lib/fribidi*.h "$PREFIX/include/fribidi/"
}

# The amalgamation is made with the host's compiler and tclsh, then compiled
# for the browser: one thread, no loadable extensions.
build_sqlite3() {
  local d; d=$(src_dir sqlite3); cd "$d"
  mkdir -p host && (cd host && ../configure --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null)
  compile_lib sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -- host/sqlite3.c
  cp host/sqlite3.h "$PREFIX/include/"
}

build_libwebp() {
  local d; d=$(src_dir libwebp); cd "$d"
  local off=()
  for t in ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO WEBPMUX EXTRAS WEBP_JS; do off+=("-DWEBP_BUILD_$t=OFF"); done
  emcmake cmake -S . -B web-build "${CMAKE_WEB[@]}" "${off[@]}" -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF
  cmake --build web-build -j "$JOBS" --target install
}

# libcrypto only: portable C, no threads, no assembly.
build_openssl() {
  local d; d=$(src_dir openssl); cd "$d"
  CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
    no-tests no-sock no-ui-console no-afalgeng no-async no-secure-memory \
    --prefix="$PREFIX" --libdir=lib >/dev/null
  sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile
  make -j "$JOBS" build_generated >/dev/null
  make -j "$JOBS" libcrypto.a >/dev/null
  cp libcrypto.a "$PREFIX/lib/"
  cp -r include/openssl "$PREFIX/include/"
}

# Its type-size probes misread under emscripten; wasm32's sizes are given.
build_libzip() {
  local d; d=$(src_dir libzip); cd "$d"
  emcmake cmake -S . -B web-build "${CMAKE_WEB[@]}" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=ON -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DOPENSSL_ROOT_DIR="$PREFIX" -DOPENSSL_CRYPTO_LIBRARY="$PREFIX/lib/libcrypto.a" \
    -DOPENSSL_INCLUDE_DIR="$PREFIX/include" \
    -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_SIZE_T=4 -DHAVE_SIZEOF_SIZE_T=TRUE
  cmake --build web-build -j "$JOBS" --target install
}

build_libsdl2() {
  local d; d=$(src_dir libsdl2); cd "$d"
  emcmake cmake -S . -B web-build "${CMAKE_WEB[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF
  cmake --build web-build -j "$JOBS" --target install
}

# PNG through the library's own bundled decoder (and writer): no libpng needed.
# The other formats' units compile to the stubs the loader refers to.
build_libsdl2-image() {
  local d; d=$(src_dir libsdl2-image); cd "$d"
  compile_lib SDL2_image -I"$PREFIX/include/SDL2" -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 \
    -- $(ls IMG*.c | grep -v IMG_WIC.c)
  cp SDL_image.h "$PREFIX/include/SDL2/"
}

build_libsdl2-ttf() {
  local d; d=$(src_dir libsdl2-ttf); cd "$d"
  compile_lib SDL2_ttf -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" -I"$PREFIX/include/harfbuzz" \
    -DTTF_USE_HARFBUZZ=1 -- SDL_ttf.c
  cp SDL_ttf.h "$PREFIX/include/SDL2/"
}

# The game's clips are WAV.
build_libsdl2-mixer() {
  local d; d=$(src_dir libsdl2-mixer); cd "$d"
  compile_lib SDL2_mixer -I"$PREFIX/include/SDL2" -Iinclude -Isrc -Isrc/codecs -DMUSIC_WAV -- \
    src/mixer.c src/music.c src/utils.c src/effect_position.c src/effect_stereoreverse.c src/effects_internal.c \
    src/codecs/load_aiff.c src/codecs/load_voc.c src/codecs/music_wav.c src/codecs/mp3utils.c
  cp include/SDL_mixer.h "$PREFIX/include/SDL2/"
}

for s in "${SOURCES[@]}"; do
  [ -f "$PREFIX/.built-$s" ] && continue
  t0=$(date +%s)
  echo "web-deps: $s" >&2
  # In the background so that errexit holds inside (an `if` would switch it off).
  ("build_$s") >>"$LOG" 2>&1 &
  if ! wait $!; then
    echo "web-deps: building $s failed; the end of $LOG:" >&2
    tail -30 "$LOG" >&2
    exit 1
  fi
  echo "$(( $(date +%s) - t0 ))" > "$PREFIX/.built-$s"
  echo "web-deps: $s took $(cat "$PREFIX/.built-$s")s" >&2
done

rm -rf "$FETCH"
total=$(awk '{s += $1} END {print s}' "$PREFIX"/.built-*)
echo "$total" > "$PREFIX/.complete"
echo "$KEY" > "$INDEX"
echo "web-deps: built in ${total}s" >&2
echo "$PREFIX"
