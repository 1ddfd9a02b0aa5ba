#!/bin/sh
# Compiles the AppStream body of the software catalogue against AppStream 1.x's headers, taken
# from Debian 13's source package (the machine has 0.16, which the build itself uses). Only
# compiles: the headers come without their library.
# Usage: check_appstream_1_0.sh WORKDIR COMPILER FLAGS_FILE SOURCE
# Exits 77 (skipped) when the source package cannot be fetched; QPA_APPSTREAM_1_0_SOURCE may name
# an unpacked source tree instead.
set -eu
work=$1 compiler=$2 flags=$3 source=$4
mkdir -p "$work"
tree=${QPA_APPSTREAM_1_0_SOURCE:-}
if [ -z "$tree" ]; then
    tree=$(ls -d "$work"/AppStream-1.* 2>/dev/null | head -n 1 || true)
fi
if [ -z "$tree" ]; then
    apt="$work/apt"
    mkdir -p "$apt/lists/partial" "$apt/parts"
    cat > "$apt/parts/trixie.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    set -- -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    if ! apt-get "$@" update >"$work/apt.log" 2>&1; then
        echo "SKIP: Debian 13's package lists cannot be fetched (see $work/apt.log)"
        exit 77
    fi
    version=$(apt-cache "$@" showsrc appstream | awk '/^Version: 1\./ { print $2; exit }')
    if [ -z "$version" ] || ! (cd "$work" && apt-get "$@" source --download-only "appstream=$version" >>"$work/apt.log" 2>&1); then
        echo "SKIP: AppStream 1.x's source package cannot be fetched (see $work/apt.log)"
        exit 77
    fi
    tar -C "$work" -xf "$(ls "$work"/appstream_*.orig.tar.* | grep -v "\.asc$" | head -n 1)"
    tree=$(ls -d "$work"/AppStream-1.* | head -n 1)
fi

# The two generated headers, made as the library's own build makes them.
include="$work/include"
rm -rf "$include" && mkdir -p "$include"
cp "$tree"/src/*.h "$include"/
full=$(basename "$tree" | sed 's/^AppStream-//')
major=${full%%.*} rest=${full#*.}
minor=${rest%%.*} micro=${rest#*.}
sed -e "s/@AS_MAJOR_VERSION_CONF@/$major/" -e "s/@AS_MINOR_VERSION_CONF@/$minor/" \
    -e "s/@AS_MICRO_VERSION_CONF@/$micro/" "$tree/src/as-version.h.in" > "$include/as-version.h"
public=$(sed -n "/^aslib_pub_headers = \[/,/^\]/ s/^ *'\(as-[a-z-]*\.h\)'.*/\1/p" "$tree/src/meson.build")
(cd "$include" && glib-mkenums \
    --fhead '#pragma once
#include <glib-object.h>
G_BEGIN_DECLS
' --vhead 'GType @enum_name@_get_type (void);
#define @ENUMPREFIX@_TYPE_@ENUMSHORT@ (@enum_name@_get_type())
' --ftail 'G_END_DECLS
' $public) > "$include/as-enum-types.h"

echo "AppStream $full"
"$compiler" -fsyntax-only @"$flags" -I"$include" $(pkg-config --cflags gio-2.0) "$source"
