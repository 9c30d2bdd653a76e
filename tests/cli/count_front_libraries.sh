#!/bin/sh
# The command line's front, which runs every count, links only what a count needs: the C and
# C++ runtimes and ICU (the project file's texts). A library of drawing, decoding, PDF or
# archives there would be loaded, and relocated, at every count's start.
#   count_front_libraries.sh PROGRAM
set -eu
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "no libraries read from $1" >&2; exit 1; }
status=0
for library in $needed; do
  case "$library" in
    libstdc++.so.*|libm.so.*|libgcc_s.so.*|libc.so.*|libicuuc.so.*|libicui18n.so.*|libicudata.so.*) ;;
    *) echo "the count's front links $library" >&2; status=1 ;;
  esac
done
exit $status
