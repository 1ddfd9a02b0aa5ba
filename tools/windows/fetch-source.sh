#!/bin/sh
# Fetches Debian's source package PACKAGE at VERSION into DIR (once) and prints the path of its
# upstream tarball: fetch-source.sh DIR PACKAGE VERSION
# Only the upstream tarball is used: Debian's patches are for its Linux build, and a mirror that
# lacks the .debian.tar.* of a version still serves the rest.
# The source index needs a deb-src entry for the Debian archive this machine already uses; as root
# it is added when missing.
# Exit status: 0 with the path on stdout; 3 could not be had (reason on stderr, last line).
set -eu
dir=${1:?usage: fetch-source.sh DIR PACKAGE VERSION}
package=${2:?usage: fetch-source.sh DIR PACKAGE VERSION}
version=${3:?usage: fetch-source.sh DIR PACKAGE VERSION}
# The upstream version: without the epoch and without Debian's revision.
upstream=${version#*:}
upstream=${upstream%-*}
log=$dir/fetch-$package.log
skip() { echo "$package $version: $*" >&2; exit 3; }
orig() { ls "$dir/${package}_$upstream".orig.tar.* 2>/dev/null | head -n 1; }

mkdir -p "$dir"
[ -z "$(orig)" ] || { orig; exit 0; }
(cd "$dir" && apt-get source --download-only "$package=$version") >"$log" 2>&1 || true
if [ -z "$(orig)" ]; then
  [ "$(id -u)" = 0 ] || skip "apt-get source failed and adding a deb-src entry needs root (see $log)"
  list=/etc/apt/sources.list.d/qpa-deb-src.sources
  : >"$list.new"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    # deb822 stanzas of Debian's archive, turned into deb-src stanzas.
    awk 'BEGIN{RS=""; ORS="\n\n"} /Types:[^\n]*deb/ && /URIs:[^\n]*debian/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f" >>"$list.new"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >"${list%.sources}.list.new"
    mv "${list%.sources}.list.new" "${list%.sources}.list"
    [ -s "${list%.sources}.list" ] || rm -f "${list%.sources}.list"
  fi
  mv "$list.new" "$list"
  [ -s "$list" ] || rm -f "$list"
  apt-get update >>"$log" 2>&1 || skip "apt-get update failed (see $log)"
  (cd "$dir" && apt-get source --download-only "$package=$version") >>"$log" 2>&1 || true
fi
[ -n "$(orig)" ] || skip "apt-get source did not bring the upstream tarball (see $log)"
orig
