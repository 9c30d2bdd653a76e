#!/usr/bin/env bash
# What a Windows user downloads, made from build/windows/dist/: the portable ZIP
# photo-ledger-1.0-windows-x64.zip (unpack anywhere; settings stay beside the program) and the
# installer photo-ledger-1.0-setup.exe (NSIS). Run by build.sh.
set -euo pipefail
export PL_ROOT=${PL_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
export PL_WINDOWS_PREFIX=${PL_WINDOWS_PREFIX:-unused}
source "$PL_ROOT/windows/env.sh"
DIST=$WIN_BUILD/dist
OUT=$WIN_BUILD
zip_name=photo-ledger-1.0-windows-x64
rm -rf "$OUT/zip" "$OUT/$zip_name.zip" && mkdir -p "$OUT/zip"
cp -r "$DIST" "$OUT/zip/$zip_name"
(cd "$OUT/zip" && zip -qr -X "../$zip_name.zip" "$zip_name")
rm -rf "$OUT/zip"

# The installer's lists: every file of dist/ to install, and to delete again (folders last,
# deepest first, removed only when empty).
lists=$OUT/installer; rm -rf "$lists"; mkdir -p "$lists"
win() { echo "${1//\//\\}"; }
{
  (cd "$DIST" && find . -type d | sort) | while read -r d; do
    d=${d#./}; [ "$d" = . ] && d=
    echo "SetOutPath \"\$INSTDIR$( [ -n "$d" ] && echo "\\$(win "$d")")\""
    (cd "$DIST/${d:-.}" && find . -maxdepth 1 -type f | sort) | while read -r f; do
      echo "File \"$(win "$DIST/${d:+$d/}${f#./}")\""
    done
  done
  echo 'SetOutPath "$INSTDIR"'
} > "$lists/install.nsh"
{
  (cd "$DIST" && find . -type f | sort) | while read -r f; do echo "Delete \"\$INSTDIR\\$(win "${f#./}")\""; done
  (cd "$DIST" && find . -mindepth 1 -type d | sort -r) | while read -r d; do echo "RMDir \"\$INSTDIR\\$(win "${d#./}")\""; done
} > "$lists/uninstall.nsh"
makensis -V2 -INPUTCHARSET UTF8 \
  -DDIST="$DIST" -DICON="$WIN_BUILD/project/packaging/photo-ledger.ico" \
  -DOUTFILE="$OUT/photo-ledger-1.0-setup.exe" -DSIZE_KB="$(du -sk "$DIST" | cut -f1)" \
  -DINSTALL_LIST="$lists/install.nsh" -DUNINSTALL_LIST="$lists/uninstall.nsh" \
  "$WIN_DIR/installer.nsi"
ls -la "$OUT/$zip_name.zip" "$OUT/photo-ledger-1.0-setup.exe" | awk '{print $5, $9}'
