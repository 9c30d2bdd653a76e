#!/usr/bin/env bash
# The portable folder build/windows/dist/: the two .exe files, every DLL they import (walked
# through the imports, from the prefix and MinGW's runtime), Qt's Windows platform and style
# plugins, Qt's Japanese catalogue, and the fallback font with its licence. Run by build.sh.
set -euo pipefail
source "$PL_ROOT/windows/env.sh"
OUT=$WIN_BUILD/dist
rm -rf "$OUT" && mkdir -p "$OUT/platforms" "$OUT/styles" "$OUT/fonts"
cp "$WIN_BUILD/project/photo-ledger_1.0.exe" "$WIN_BUILD/project/photo-ledger-cli.exe" "$OUT/"
cp "$PREFIX/plugins/platforms/qwindows.dll" "$OUT/platforms/"
cp "$PREFIX/plugins/styles/qwindowsvistastyle.dll" "$OUT/styles/"
cp /usr/share/qt6/translations/qtbase_ja.qm "$OUT/"   # data, the same on every system
# The ledger's font where Windows has neither MS Gothic nor BIZ UDGothic.
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$OUT/fonts/"

# The licence of everything shipped: Debian's copyright file of each library's source (the
# same source version as the Linux package it is read from), MinGW's runtime, zlib, the font.
mkdir -p "$OUT/licenses"
while read -r name source linux_package; do
  case "$name" in ''|'#'*) continue;; esac
  cp "/usr/share/doc/$linux_package/copyright" "$OUT/licenses/$name.txt"
done < "$WIN_DIR/libraries.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$OUT/licenses/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$OUT/licenses/mingw-w64-winpthreads.txt"
cp /usr/share/doc/libz-mingw-w64/copyright "$OUT/licenses/zlib.txt"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$OUT/licenses/ipafont-gothic.txt"

search=("$PREFIX/bin" $MINGW_RUNTIME_DIRS)
todo=("$OUT"/*.exe "$OUT"/*/*.dll); seen=" "
while [ ${#todo[@]} -gt 0 ]; do
  f=${todo[0]}; todo=("${todo[@]:1}")
  for dll in $($HOST-objdump -p "$f" | awk '/DLL Name:/ {print $3}'); do
    case "$seen" in *" ${dll,,} "*) continue;; esac
    seen="$seen${dll,,} "
    for d in "${search[@]}"; do
      if [ -f "$d/$dll" ]; then cp "$d/$dll" "$OUT/"; todo+=("$OUT/$dll"); break; fi
    done   # not found: a DLL of Windows itself (KERNEL32, msvcrt, …)
  done
done
$HOST-strip --strip-unneeded "$OUT"/*.exe "$OUT"/*.dll "$OUT"/*/*.dll
# Nothing GPL ships: x265 and its kin are never built, and a DLL of them here is a fault.
if ls "$OUT" | grep -Eiq 'x265|x264|libpostproc'; then echo "dist.sh: a GPL library reached dist/" >&2; exit 1; fi
