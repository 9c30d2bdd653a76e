#!/usr/bin/env bash
# Ctrl+C during a job, pressed on the Windows command's console (tmux gives Wine one; the unit
# tests cannot send a console event under Wine): a delivery stopped while it copies photos ends
# with 130, and the earlier delivery stays as it was, without a work folder beside it.
# (Ctrl+C at a question is windows/smoke.sh's.)
set -euo pipefail
export PL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export PL_WINDOWS_PREFIX=unused
source "$PL_ROOT/windows/env.sh"
CLI=$WIN_BUILD/dist/photo-ledger-cli.exe
WORK=$WIN_BUILD/console
rm -rf "$WORK"; mkdir -p "$WORK"
win() { echo "Z:${1//\//\\}"; }

# A project of many photos, so the copying lasts: one sample photo, copied.
"$PL_ROOT/scripts/sample_project.sh" "$WORK/sample" >/dev/null
project=$WORK/髙橋現場😀/本町
mkdir -p "$project/01_基礎工"
for i in $(seq 1 300); do cp -p "$WORK/sample/02_基礎工/品質管理/配筋/IMG_0004.jpg" "$project/01_基礎工/IMG_$i.jpg"; done
dir=${project}_電子納品
wine "$CLI" deliver "$(win "$project")" </dev/null >"$WORK/first.txt" 2>&1 || { echo "console: the first delivery failed"; tail "$WORK/first.txt"; exit 1; }
listing() { (cd "$dir" && find . -mindepth 1 -print0 | LC_ALL=C sort -z | xargs -0 ls -ld --time-style=+%s.%N | awk '{print $5, $6, $7}'); }
before=$(listing)
cp -p "$project/01_基礎工/IMG_1.jpg" "$project/01_基礎工/IMG_301.jpg"

source "$WIN_DIR/ctrl_c.sh"
# On one core the photos are copied one at a time, so the copying outlasts the wait for its
# second line; with a copier per core the 300 small photos are copied before Ctrl+C arrives.
PHOTO_LEDGER_TEST_CORES=1 ctrl_c_at "$WORK/job" '写真をコピー中 (2/' "$CLI" deliver "$(win "$project")"

failed=0
rc=$(cat "$WORK/job.rc" 2>/dev/null || echo none)
if ! grep -q '写真をコピー中 (2/' "$WORK/job.txt"; then echo "console: the delivery never copied"; failed=1; fi
if [ "$rc" != 130 ]; then echo "console: Ctrl+C during the delivery ended it with $rc, not 130"; failed=1; fi
if [ "$(listing)" != "$before" ]; then echo "console: the earlier delivery changed"; diff <(echo "$before") <(listing) | head; failed=1; fi
if ls -d "$dir"/PHOTO.building-* >/dev/null 2>&1; then echo "console: a work folder was left"; failed=1; fi
if grep -Eq 'Unhandled|starting debugger' "$WORK/job.txt" "$WORK/first.txt"; then echo "console: Wine reported a crash"; failed=1; fi
[ $failed -eq 0 ] || { tail -n 5 "$WORK/job.txt"; exit 1; }
echo "console: Ctrl+C during a delivery ok (exit 130, the earlier delivery kept)"
