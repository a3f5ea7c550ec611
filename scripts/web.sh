#!/usr/bin/env bash
# Builds the game for the browser and writes a site folder: index.html, the wasm and the data.
#
#   ./scripts/web.sh [SITE_DIR]          (default build/web/site)
#
# Everything comes from Debian's archive: emscripten, and the sources of the libraries the game
# needs (apt-get source), built once for the browser into a cache folder outside the clone
# (MURKHOLD_WEB_CACHE, default ~/.cache/murkhold-web) so that later runs only build the game.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
cache=${MURKHOLD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/murkhold-web}
build=$repo/build/web
site=${1:-$build/site}
jobs=${MURKHOLD_JOBS:-$(nproc 2>/dev/null || echo 2)}
started=$SECONDS

say() { echo "web: $*"; }

if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  run=(false)
fi

# --- what the build needs from the archive -------------------------------------------------------
packages=(emscripten dpkg-dev cmake ninja-build pkg-config tcl nlohmann-json3-dev fonts-nanum
  python3 python3-fonttools gzip)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  say "installing ${missing[*]}"
  if ! "${run[@]}" true 2>/dev/null; then
    echo "web: missing ${missing[*]}, and neither root nor sudo is available to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -q
  "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten finds its JavaScript modules only there.
export NODE_PATH=/usr/share/nodejs

# --- the libraries' sources, from Debian ---------------------------------------------------------
# package:version pairs; a new version in the archive is a new build in the cache.
libraries=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 nettle
  double-conversion)
prefix=$cache/prefix
mkdir -p "$cache/src" "$prefix"

# A machine set up with binary sources only gets the matching deb-src lines.
ensure_deb_src() {
  if [[ -n "$(apt-cache showsrc zlib 2>/dev/null)" ]]; then return; fi
  say "adding deb-src lines for the archive this machine uses"
  local list=/etc/apt/sources.list.d/murkhold-web-src.sources
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" && "$f" != "$list" ]] || continue
    # One stanza per paragraph; only Debian's own archive, never a third party's.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$f" >>"$tmp"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    [[ -s "$tmp.list" ]] && "${run[@]}" cp "$tmp.list" /etc/apt/sources.list.d/murkhold-web-src.list
  fi
  [[ -s "$tmp" ]] && "${run[@]}" cp "$tmp" "$list"
  rm -f "$tmp" "$tmp.list"
  "${run[@]}" apt-get update -q
}

version_of() { apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'; }

# Unpacks package $1's source into $cache/src and prints the folder.
fetch_source() {
  local pkg=$1 version dir
  version=$(version_of "$pkg")
  dir=$cache/src/$pkg-${version#*:}
  if [[ ! -f "$dir/.unpacked" ]]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -q "$pkg=$version" >&2)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

cmake_lib() {
  local src=$1 name=$2
  shift 2
  emcmake cmake -S "$src" -B "$cache/obj/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/obj/$name.log" 2>&1 ||
    { tail -n 30 "$cache/obj/$name.log" >&2; return 1; }
  cmake --build "$cache/obj/$name" -j "$jobs" >>"$cache/obj/$name.log" 2>&1 &&
    cmake --install "$cache/obj/$name" >>"$cache/obj/$name.log" 2>&1 ||
    { tail -n 30 "$cache/obj/$name.log" >&2; return 1; }
}

build_library() {
  local pkg=$1 src
  src=$(fetch_source "$pkg")
  mkdir -p "$cache/obj"
  case $pkg in
    zlib)
      # Its build files expect parts that Debian's source leaves out; the library is a few files.
      local obj=$cache/obj/zlib
      rm -rf "$obj" && mkdir -p "$obj" "$prefix/lib" "$prefix/include"
      for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
        inftrees trees uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$c.c" -o "$obj/$c.o"
      done
      emar rcs "$prefix/lib/libz.a" "$obj"/*.o
      cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
      ;;
    libpng1.6)
      cmake_lib "$src" png -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
      ;;
    freetype)
      cmake_lib "$src" freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include"
      ;;
    libsdl2)
      cmake_lib "$src" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF
      ;;
    libsdl2-image)
      cmake_lib "$src" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
        -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
        -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include"
      ;;
    libsdl2-ttf)
      cmake_lib "$src" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
      ;;
    libsdl2-mixer)
      cmake_lib "$src" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2"
      ;;
    sqlite3)
      # The one-file source is generated by the source tree's own host tools.
      local host=$cache/obj/sqlite-host
      mkdir -p "$host"
      (cd "$host" && "$src/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
      mkdir -p "$prefix/include" "$prefix/lib"
      emcc -O2 -c "$host/sqlite3.c" -o "$cache/obj/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0
      emar rcs "$prefix/lib/libsqlite3.a" "$cache/obj/sqlite3.o"
      cp "$host/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
        cp "$host/sqlite3.h" "$prefix/include/"
      ;;
    nettle)
      local obj=$cache/obj/nettle
      rm -rf "$obj" && mkdir -p "$obj"
      (cd "$obj" && emconfigure "$src/configure" --host=wasm32-unknown-emscripten \
        --prefix="$prefix" --disable-shared --disable-assembler --disable-public-key \
        --disable-openssl --disable-documentation --disable-fat >"$obj.log" 2>&1 &&
        emmake make -j "$jobs" libnettle.a >>"$obj.log" 2>&1) ||
        { tail -n 30 "$obj.log" >&2; return 1; }
      # Its install rules would regenerate the configure files (autotools): copy by hand.
      mkdir -p "$prefix/include/nettle" "$prefix/lib"
      cp "$src"/*.h "$prefix/include/nettle/"
      cp "$obj/version.h" "$prefix/include/nettle/"
      cp "$obj/libnettle.a" "$prefix/lib/"
      ;;
    double-conversion)
      cmake_lib "$src" double-conversion -DBUILD_TESTING=OFF
      ;;
  esac
}

ensure_deb_src
for pkg in "${libraries[@]}"; do
  stamp=$prefix/.built-$pkg-$(version_of "$pkg")
  [[ -f "$stamp" ]] && continue
  say "building $pkg for the browser (once; kept in $cache)"
  t=$SECONDS
  build_library "$pkg"
  touch "$stamp"
  say "$pkg built in $((SECONDS - t)) s"
done

# pkg-config files for the libraries whose builds write none, so the game's CMake finds them all
# the same way it does on the desktop.
pc() {
  local name=$1 version=$2 requires=$3 libs=$4 cflags=${5:-}
  cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
Name: $name
Description: $name for the browser
Version: $version
Requires: $requires
Libs: -L\${prefix}/lib $libs
Cflags: -I\${prefix}/include $cflags
PC
}
mkdir -p "$prefix/lib/pkgconfig"
pc sqlite3 3 "" -lsqlite3
pc nettle 3 "" -lnettle
pc zlib 1 "" -lz
pc SDL2_image 2 sdl2 "-lSDL2_image -lpng16 -lz" "-I\${prefix}/include/SDL2"
pc SDL2_ttf 2 sdl2 "-lSDL2_ttf -lfreetype -lz" "-I\${prefix}/include/SDL2"
pc SDL2_mixer 2 sdl2 "-lSDL2_mixer" "-I\${prefix}/include/SDL2"
# Header-only; its own config would point the compiler at the host's /usr/include.
if [[ ! -d "$prefix/include/nlohmann" ]]; then
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi

# --- the game ------------------------------------------------------------------------------------
say "building the game for the browser"
t=$SECONDS
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
emcmake cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DMURKHOLD_BUILD_TESTS=OFF -DMURKHOLD_BUILD_BENCH=OFF -DMURKHOLD_WEB_SITE="$site" >/dev/null
cmake --build "$build" -j "$jobs" --target murkhold-web-site
say "game built in $((SECONDS - t)) s; the site is in $site ($((SECONDS - started)) s in all)"
