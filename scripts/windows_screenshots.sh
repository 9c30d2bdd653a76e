#!/usr/bin/env bash
# Makes docs/windows-main-window.png and docs/windows-photo-view.png, the README's pictures of
# the Windows program: its installer run silently into a fresh Wine prefix, the installed window
# started on the sample project in Wine's desktop under Xvfb, a create run of every work type,
# then ツール → 写真一覧…. Needs build/windows/photo-ledger-1.0-setup.exe (windows/build.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
setup=$root/build/windows/photo-ledger-1.0-setup.exe
[ -f "$setup" ] || { echo "windows_screenshots.sh: run windows/build.sh first" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ja_JP.UTF-8
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1400x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
wineboot -i >/dev/null 2>&1 || true
wine "$setup" /S
# On Wine's C: drive, so the window shows a path as a Windows user's would look.
project=$WINEPREFIX/drive_c/現場写真/本町地区舗装工事
"$root/scripts/sample_project.sh" "$project" >/dev/null
wine explorer /desktop=shot,1400x900 'C:\Program Files\photo-ledger\photo-ledger_1.0.exe' 'C:\現場写真\本町地区舗装工事' \
  >/dev/null 2>&1 &

# A window's place on Wine's desktop: "x y" of the named window, once it is there.
place() {
  for _ in $(seq 150); do
    local line
    line=$(xwininfo -root -tree | grep -F "\"$1\"" | head -1 || true)
    if [ -n "$line" ]; then sed -E 's/.* [0-9]+x[0-9]+\+(-?[0-9]+)\+(-?[0-9]+) .*/\1 \2/' <<<"$line"; return; fi
    sleep 0.2
  done
  echo "windows_screenshots.sh: no window \"$1\"" >&2; return 1
}
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
# Xvfb's root picture lacks what Wine draws into its windows: each window of Wine's desktop
# is grabbed on its own and laid over the desktop, bottom-most first.
shot() {
  xwd -root -silent | convert xwd:- "$work/shot.png"
  xwininfo -root -tree | grep -E '^ {8}0x' | grep -v '1x1+' | tac | while read -r id _; do
    info=$(xwininfo -id "$id")
    grep -q IsViewable <<<"$info" || continue
    geometry=$(awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print "+" x "+" y}' <<<"$info")
    xwd -id "$id" -silent | convert xwd:- "$work/window.png" || continue
    convert "$work/shot.png" "$work/window.png" -geometry "$geometry" -composite "$work/shot.png"
  done
  cp "$work/shot.png" "$1"
}

read -r x y < <(place "photo-ledger Ver.1.0")
sleep 3
click $((x + 267)) $((y + 96))             # the work-type list
click $((x + 267)) $((y + 115)) 3          # its first entry, [一括作成]: a count run
click $((x + 73)) $((y + 372))             # 工事写真台帳を作成
for _ in $(seq 300); do ls "$project"/*.pdf >/dev/null 2>&1 && break; sleep 0.2; done
sleep 3
shot "$root/docs/windows-main-window.png"
xdotool key Return; sleep 2                # the completion box
xdotool key Escape; sleep 1                # and the viewer's, when Wine has none for PDF files
click $((x + 78)) $((y + 30))              # ツール
click $((x + 120)) $((y + 100)) 1          # 写真一覧…
read -r _ _ < <(place "写真一覧 - 本町地区舗装工事")
sleep 8
shot "$root/docs/windows-photo-view.png"
# The installed copy keeps its settings in the user's folder, not beside the program.
find "$WINEPREFIX/drive_c" -name '工事写真台帳設定.txt' -printf 'settings: %P\n'
echo "$root/docs/windows-main-window.png $root/docs/windows-photo-view.png"
