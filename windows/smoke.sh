#!/usr/bin/env bash
# A smoke run of the Windows command under Wine on the sample project, in a folder named with
# characters outside code page 932 and deep enough that its paths pass 260 characters:
# count, build, deliver and backup must exit 0 and make their files; Ctrl+C at the renaming's
# question ends it with 130 and renames nothing; the renaming carries the photos' entries in the
# project file; and Wine must report no crash (a crash at thread exit still exits 0, so its
# text is what tells).
set -euo pipefail
export PL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export PL_WINDOWS_PREFIX=unused
source "$PL_ROOT/windows/env.sh"
DIST=$WIN_BUILD/dist
WORK=$WIN_BUILD/smoke
rm -rf "$WORK"; mkdir -p "$WORK"
log=$WORK/wine.log; : > "$log"

# A fresh Wine prefix of our own; its first start sets it up.
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true

long=$(printf '長い名前のフォルダ%.0s' 1 2 3 4 5 6 7 8)   # 72 characters a level
project=$WORK/髙橋現場😀/$long/$long/$long/$long/本町地区舗装工事
mkdir -p "$(dirname "$project")"
"$PL_ROOT/scripts/sample_project.sh" "$project" >/dev/null
win() { echo "Z:${1//\//\\}"; }
echo "smoke: project path of $(win "$project" | wc -m) characters"

failed=0
run() {  # run NAME ARGS...: the command under Wine, its output kept
  local name=$1; shift
  echo "== $name" >> "$log"
  if wine "$DIST/photo-ledger-cli.exe" "$@" >> "$log" 2>&1; then echo "smoke: $name ok"
  else echo "smoke: $name FAILED (exit $?)"; failed=1; fi
}
run count   count   "$(win "$project")"
run build   build   "$(win "$project")" --shoot-date
run xlsx    build   "$(win "$project")" --xlsx
run deliver deliver "$(win "$project")" --work-type 02_基礎工
run backup  backup  "$(win "$project")"

# Ctrl+C at the renaming's question, on a console of its own.
source "$PL_ROOT/windows/ctrl_c.sh"
ctrl_c_at "$WORK/question" 'y/N' "$DIST/photo-ledger-cli.exe" rename "$(win "$project")"
if [ "$(cat "$WORK/question.rc" 2>/dev/null)" = 130 ] && [ -f "$project/02_基礎工/品質管理/配筋/IMG_0004.jpg" ]; then
  echo "smoke: Ctrl+C at the question ok"
else echo "smoke: Ctrl+C at the question FAILED (exit $(cat "$WORK/question.rc" 2>/dev/null))"; failed=1; fi

run rename rename "$(win "$project")" --yes
entries=$(sed -n '/"写真情報"/,$p' "$project/工事写真台帳情報.txt")
if grep -q '\\' <<<"$entries" || ! grep -q '"02_基礎工/品質管理/配筋/[0-9]*\[\]{}_IMG_0004.jpg"' <<<"$entries"; then
  echo "smoke: the renaming did not carry the entries:"; echo "$entries"; failed=1
fi

ledgers=("$project"/*.pdf)
[ -f "${ledgers[0]}" ] && qpdf --check "${ledgers[0]}" >/dev/null || { echo "smoke: no sound ledger"; failed=1; }
workbooks=("$project"/*.xlsx)
[ -f "${workbooks[0]}" ] && /usr/bin/python3 -m zipfile -t "${workbooks[0]}" >/dev/null || { echo "smoke: no sound workbook"; failed=1; }
[ -f "${project}_電子納品/PHOTO/PHOTO.XML" ] || { echo "smoke: no PHOTO.XML"; failed=1; }
ls "$(dirname "$project")"/*_Backupfile_*.zip >/dev/null 2>&1 || { echo "smoke: no backup"; failed=1; }
if grep -Eq 'Unhandled|starting debugger' "$log"; then
  echo "smoke: Wine reported a crash:"; grep -E -m5 'Unhandled|starting debugger' "$log"; failed=1
fi
[ $failed -eq 0 ] || { echo "smoke: failed; Wine's output: $log"; tail -n 30 "$log"; exit 1; }
echo "smoke: passed"
