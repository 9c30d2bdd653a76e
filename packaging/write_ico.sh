#!/bin/sh
# Writes the window's icon (the PNG the program carries as Base64 text) as a Windows .ico
# file holding that PNG, which Windows reads since Vista: one picture, kept in one place.
#   write_ico.sh ICON_DATA_CPP OUTPUT.ico
set -eu
png=$(mktemp)
trap 'rm -f "$png"' EXIT
sed -n 's/^ *"\([A-Za-z0-9+/=]*\)";*$/\1/p' "$1" | tr -d '\n' | base64 -d > "$png"
size=$(wc -c < "$png")
width=$(od -An -tu1 -j19 -N1 "$png" | tr -d ' ')   # the PNG's width, the low byte of IHDR's
le32() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))\\$(printf %03o $(($1 >> 16 & 255)))\\$(printf %03o $(($1 >> 24 & 255)))"; }
{
  printf '\000\000\001\000\001\000'                       # an icon file with one picture
  printf "\\$(printf %03o "$width")\\$(printf %03o "$width")"  # width, height
  printf '\000\000\001\000\040\000'                       # no palette, 1 plane, 32 bits a pixel
  le32 "$size"; le32 22                                   # its bytes and where they start
  cat "$png"
} > "$2"
