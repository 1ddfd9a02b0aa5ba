#!/bin/sh
# Builds the C and C++ libraries the program links besides Qt for x86_64-w64-mingw32 and installs
# them into PREFIX (a folder outside the repository): zlib, libzip (calendar-free backups: zlib only,
# no bzip2, lzma or encryption), libical (calendar files: no glib, ICU, Berkeley DB or C++ bindings),
# and leptonica with tesseract (text recognition: no image file formats, archives, network,
# OpenMP or legacy engine: the program hands over pixels and reads with the LSTM models only),
# static so that the program carries no more DLLs, from Debian's source packages of the versions
# the Linux build links. Only the libraries are built: no tools, tests or documents.
# Reuses an existing install whose recipe (the options below, the toolchain file, the source
# versions) matches; an interrupted build of the same recipe keeps the libraries it finished.
# Exit status: 0 ready, 3 could not be had (reason on stderr, last line), anything else a fault.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:?usage: build-libs.sh PREFIX}
cache=$(dirname "$prefix")
jobs=${QPA_JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
skip() { echo "Libraries for Windows unavailable: $*" >&2; exit 3; }

# The source package and version of each library, as the Linux build has them.
source_of() {
  dpkg-query -W -f '${source:Package} ${source:Version}' "$1" 2>/dev/null | grep . \
    || skip "$1 is not installed (its version is the one built for Windows)"
}
zlib=$(source_of zlib1g-dev)
libzip=$(source_of libzip-dev)
libical=$(source_of libical-dev)
leptonica=$(source_of libleptonica-dev)
tesseract=$(source_of libtesseract-dev)

cflags="-O2 -DNDEBUG"
common="-G Ninja -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_C_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS=-DNDEBUG -DCMAKE_INSTALL_LIBDIR=lib"
zip_options="-DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_COMMONCRYPTO=OFF
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF"
# On Windows libical reads time zones from its own zoneinfo folder (installed to share/), which the
# program carries.
ical_options="-DSTATIC_ONLY=ON -DWITH_CXX_BINDINGS=OFF -DICAL_GLIB=OFF -DICAL_GLIB_VAPI=OFF
  -DGOBJECT_INTROSPECTION=OFF -DICAL_BUILD_DOCS=OFF -DLIBICAL_BUILD_TESTING=OFF
  -DICAL_ERRORS_ARE_FATAL=OFF -DUSE_BUILTIN_TZDATA=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON -DCMAKE_DISABLE_FIND_PACKAGE_BerkeleyDB=ON"
lept_options="-DSW_BUILD=OFF -DBUILD_PROG=OFF -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON"
# Only its library is built: its command-line program asks for "Ws2_32", which the case-sensitive
# linker here does not find.
tess_options="-DSW_BUILD=OFF -DBUILD_SHARED_LIBS=OFF -DOPENMP_BUILD=OFF -DGRAPHICS_DISABLED=ON
  -DDISABLED_LEGACY_ENGINE=ON -DBUILD_TRAINING_TOOLS=OFF -DBUILD_TESTS=OFF -DDISABLE_ARCHIVE=ON
  -DDISABLE_CURL=ON -DINSTALL_CONFIGS=OFF -DENABLE_LTO=OFF -DCMAKE_CXX_FLAGS_RELEASE=-O2
  -DCMAKE_CXX_FLAGS=-DNDEBUG -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenCL=ON"
zlib_sources="adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
  inftrees trees uncompr zutil"
# The recipe: what decides the result (comments of this file do not; nor where the checkout is).
recipe=$(cat "$here/mingw-w64-x86_64.cmake"
  echo "$common $zip_options $ical_options $lept_options $tess_options $zlib_sources"
  echo "$zlib $libzip $libical $leptonica $tesseract")
recipe=$(printf '%s' "$recipe" | sha256sum | cut -d' ' -f1)
if [ -f "$prefix/recipe.sha256" ] && [ "$(cat "$prefix/recipe.sha256")" = "$recipe" ]; then
  echo "Libraries for Windows: cached in $prefix"
  exit 0
fi
command -v $triple-gcc-posix >/dev/null || skip "gcc-mingw-w64-x86-64-posix is not installed"
command -v perl >/dev/null || skip "perl is not installed (libical generates code with it)"

fetch() {
  sh "$here/fetch-source.sh" "$cache/src" $1 || skip "the $1 source package could not be fetched (see above)"
}
zlib_orig=$(fetch "$zlib")
libzip_orig=$(fetch "$libzip")
libical_orig=$(fetch "$libical")
leptonica_orig=$(fetch "$leptonica")
tesseract_orig=$(fetch "$tesseract")

work=$cache/libs-build
stage=$work/stage
rm -rf "$prefix"
if [ -f "$work/recipe.sha256" ] && [ "$(cat "$work/recipe.sha256")" = "$recipe" ]; then
  echo "Libraries for Windows: resuming the build in $work"
else
  rm -rf "$work"
  mkdir -p "$stage/include" "$stage/lib"
  echo "$recipe" >"$work/recipe.sha256"
fi
# unpack NAME TARBALL: the source folder of NAME in the work folder.
unpack() {
  if [ ! -d "$work/$1" ]; then
    mkdir -p "$work/$1.new"
    tar -xf "$2" -C "$work/$1.new" --strip-components=1
    mv "$work/$1.new" "$work/$1"
  fi
  echo "$work/$1"
}
fail() { tail -n 30 "$1" >&2; exit 1; }
elapsed() { echo "$(( $(date +%s) - $1 )) s"; }

# zlib: its few files compiled straight (Debian's tarball lacks the Windows makefile).
if [ ! -f "$work/zlib.done" ]; then
  t=$(date +%s)
  src=$(unpack zlib "$zlib_orig")
  mkdir -p "$work/zlib-build"
  objects=
  for f in $zlib_sources; do
    $triple-gcc-posix $cflags -c "$src/$f.c" -o "$work/zlib-build/$f.o" >>"$work/zlib.log" 2>&1 || fail "$work/zlib.log"
    objects="$objects $work/zlib-build/$f.o"
  done
  rm -f "$stage/lib/libz.a"
  $triple-ar rcs "$stage/lib/libz.a" $objects
  cp "$src/zlib.h" "$src/zconf.h" "$stage/include/"
  touch "$work/zlib.done"
  echo "zlib built: $(elapsed "$t")"
fi

# cmake_library NAME SOURCE OPTIONS...: configures, builds and installs into the stage.
cmake_library() {
  name=$1 src=$2
  shift 2
  [ -f "$work/$name-build/build.ninja" ] \
    || cmake -S "$src" -B "$work/$name-build" $common -DCMAKE_INSTALL_PREFIX="$stage" \
         -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
         -DCMAKE_FIND_ROOT_PATH="$stage" "$@" >"$work/$name-configure.log" 2>&1 \
    || { rm -f "$work/$name-build/build.ninja"; fail "$work/$name-configure.log"; }
}

if [ ! -f "$work/libzip.done" ]; then
  t=$(date +%s)
  cmake_library libzip "$(unpack libzip "$libzip_orig")" $zip_options \
    -DZLIB_INCLUDE_DIR="$stage/include" -DZLIB_LIBRARY="$stage/lib/libz.a"
  cmake --build "$work/libzip-build" -j "$jobs" >>"$work/libzip-build.log" 2>&1 || fail "$work/libzip-build.log"
  cmake --install "$work/libzip-build" >"$work/libzip-install.log" 2>&1 || fail "$work/libzip-install.log"
  touch "$work/libzip.done"
  echo "libzip built: $(elapsed "$t")"
fi

if [ ! -f "$work/libical.done" ]; then
  t=$(date +%s)
  cmake_library libical "$(unpack libical "$libical_orig")" $ical_options
  # Only the core library: not its icalss and vcal companions nor the examples.
  cmake --build "$work/libical-build" -j "$jobs" --target ical >>"$work/libical-build.log" 2>&1 \
    || fail "$work/libical-build.log"
  for dir in src/libical zoneinfo; do
    cmake --install "$work/libical-build/$dir" >>"$work/libical-install.log" 2>&1 || fail "$work/libical-install.log"
  done
  touch "$work/libical.done"
  echo "libical built: $(elapsed "$t")"
fi

if [ ! -f "$work/leptonica.done" ]; then
  t=$(date +%s)
  cmake_library leptonica "$(unpack leptonica "$leptonica_orig")" $lept_options
  cmake --build "$work/leptonica-build" -j "$jobs" >>"$work/leptonica-build.log" 2>&1 \
    || fail "$work/leptonica-build.log"
  cmake --install "$work/leptonica-build" >"$work/leptonica-install.log" 2>&1 || fail "$work/leptonica-install.log"
  touch "$work/leptonica.done"
  echo "leptonica built: $(elapsed "$t")"
fi

if [ ! -f "$work/tesseract.done" ]; then
  t=$(date +%s)
  src=$(unpack tesseract "$tesseract_orig")
  cmake_library tesseract "$src" $tess_options
  cmake --build "$work/tesseract-build" -j "$jobs" --target libtesseract >>"$work/tesseract-build.log" 2>&1 \
    || fail "$work/tesseract-build.log"
  cp "$work/tesseract-build/libtesseract"*.a "$work/tesseract-build/tesseract.pc" "$stage/lib/"
  mkdir -p "$stage/include/tesseract" "$stage/lib/pkgconfig"
  mv "$stage/lib/tesseract.pc" "$stage/lib/pkgconfig/"
  cp "$src/include/tesseract/"*.h "$work/tesseract-build/include/tesseract/version.h" "$stage/include/tesseract/"
  touch "$work/tesseract.done"
  echo "tesseract built: $(elapsed "$t")"
fi

# The pkg-config files name the folder they are in, wherever the stage ends up.
sed -i 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$stage/lib/pkgconfig/"*.pc
mv "$stage" "$prefix"
echo "$recipe" >"$prefix/recipe.sha256"
rm -rf "$work"
echo "Libraries for Windows: built into $prefix"
