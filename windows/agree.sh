#!/usr/bin/env bash
# The Linux and the Windows command agree on the sample project: the same ledger (qpdf's JSON,
# windows/compare_ledgers.py), the delivery's PHOTO.XML and its check report byte for byte,
# and a backup of either restores on the other with the same names and bytes.
# Needs ./test.sh's build/test (the Linux command) and windows/build.sh's dist/.
set -euo pipefail
export PL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export PL_WINDOWS_PREFIX=unused
source "$PL_ROOT/windows/env.sh"
LINUX_CLI=$PL_ROOT/build/test/photo-ledger-cli
WINDOWS_CLI=$WIN_BUILD/dist/photo-ledger-cli.exe
WORK=$WIN_BUILD/agree
rm -rf "$WORK"; mkdir -p "$WORK/linux" "$WORK/windows"
log=$WORK/wine.log; : > "$log"
win() { echo "Z:${1//\//\\}"; }
failed=0
fail() { echo "agree: $*"; failed=1; }

# One sample project, copied with its files' times (the shoot dates of photos without EXIF).
name=本町地区舗装工事
"$PL_ROOT/scripts/sample_project.sh" "$WORK/sample/$name" >/dev/null
cp -a "$WORK/sample/$name" "$WORK/linux/"
cp -a "$WORK/sample/$name" "$WORK/windows/"
linux=$WORK/linux/$name windows=$WORK/windows/$name

on_linux() { "$LINUX_CLI" "$@" </dev/null >/dev/null 2>>"$WORK/linux.log"; }
on_windows() {  # paths are given in Windows' form
  local args=() a
  for a in "$@"; do case "$a" in /*) args+=("$(win "$a")");; *) args+=("$a");; esac; done
  wine "$WINDOWS_CLI" "${args[@]}" </dev/null >>"$log" 2>&1
}
for side in on_linux on_windows; do
  project=$linux; [ $side = on_windows ] && project=$windows
  $side build "$project" --shoot-date || fail "$side build failed"
  $side deliver "$project" --work-type 02_基礎工 || fail "$side deliver failed"
  $side backup "$project" || fail "$side backup failed"
done

ledger=工事写真台帳\($name\).pdf
if python3 "$WIN_DIR/compare_ledgers.py" "$linux/$ledger" "$windows/$ledger"; then echo "agree: the ledgers are alike"
else fail "the ledgers differ"; fi
for file in PHOTO/PHOTO.XML 写真チェック結果.txt; do
  if cmp -s "${linux}_電子納品/$file" "${windows}_電子納品/$file"; then echo "agree: $file byte-identical"
  else fail "$file differs"; fi
done

# A tree as lines of path and checksum, to compare names and bytes.
listing() { (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
archive=工事写真台帳_Backupfile_\($name\).zip
mkdir -p "$WORK/restored-on-linux" "$WORK/restored-on-windows"
cp "$WORK/windows/$archive" "$WORK/restored-on-linux/"
cp "$WORK/linux/$archive" "$WORK/restored-on-windows/"
on_linux restore "$WORK/restored-on-linux/$archive" || fail "the Linux restore of the Windows backup failed"
on_windows restore "$WORK/restored-on-windows/$archive" || fail "the Windows restore of the Linux backup failed"
if [ "$(listing "$WORK/restored-on-linux/$name")" = "$(listing "$windows")" ]; then
  echo "agree: the Windows backup restores on Linux with the same names and bytes"
else fail "the Windows backup restored on Linux differs"; diff <(listing "$WORK/restored-on-linux/$name") <(listing "$windows") | head; fi
if [ "$(listing "$WORK/restored-on-windows/$name")" = "$(listing "$linux")" ]; then
  echo "agree: the Linux backup restores on Windows with the same names and bytes"
else fail "the Linux backup restored on Windows differs"; diff <(listing "$WORK/restored-on-windows/$name") <(listing "$linux") | head; fi

if grep -Eq 'Unhandled|starting debugger' "$log"; then
  fail "Wine reported a crash:"; grep -E -m5 'Unhandled|starting debugger' "$log"
fi
[ $failed -eq 0 ] || { echo "agree: failed; Wine's output: $log"; exit 1; }
echo "agree: passed"
