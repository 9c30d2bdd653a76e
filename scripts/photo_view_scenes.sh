#!/usr/bin/env bash
# The photo view's scenes under Xvfb at scale 1 and 2 on a 1920x1080 screen, for a look by eye:
# a generated project (photos directly in the project folder between work types, a drawing, a
# work type of 50 photos) and another folder to choose; the whole screen after each step.
#   scripts/photo_view_scenes.sh OUTDIR [BUILD]   (BUILD: a build with -DPL_BENCH=ON, build/test by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
build="${2:-$root/build/test}"
work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
project="$work/市道改良工事"
gen() { "$build/bench/bench_gen_photos" jpeg "$1" 1600 1200 "$2" --date-time-original "2024:05:0$3 09:00:00" >/dev/null; }
seed=1
for folder in "01_基礎工/01_掘削" "01_基礎工/02_配筋"; do
  mkdir -p "$project/$folder"
  for n in 1 2 3; do gen "$project/$folder/IMG_$(printf %04d $seed).jpg" $seed $n; seed=$((seed + 1)); done
done
mkdir -p "$project/01_基礎工/02_配筋/_参考図" "$project/02_躯体工"
gen "$project/01_基礎工/02_配筋/_参考図/配筋図.jpg" 90 1
gen "$project/00全景.jpg" 91 1
gen "$project/01a中間.jpg" 92 2
for n in $(seq 1 50); do gen "$project/02_躯体工/IMG_$(printf %04d $((100 + n))).jpg" $((100 + n)) 3; done
cat > "$project/工事写真台帳情報.txt" <<'JSON'
{"写真情報": {"01_基礎工/02_配筋/IMG_0004.jpg": {"代表写真": true, "写真タイトル": "北側の配筋状況"},
              "01_基礎工/01_掘削/IMG_0002.jpg": {"除外": true}}}
JSON
other="$work/別現場"
mkdir -p "$other/05_舗装工"
gen "$other/05_舗装工/IMG_0001.jpg" 200 1

display=":$((90 + RANDOM % 50))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp &
xvfb=$!
sleep 1
for scale in 1 2; do
  # Each run on a fresh copy: the scenes edit the entries.
  mkdir -p "$work/scale$scale"
  cp -a "$project" "$other" "$work/scale$scale/"
  DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale TZ=Asia/Tokyo \
    "$build/bench/bench_photo_view_scenes" "$work/scale$scale/市道改良工事" "$work/scale$scale/別現場" "$out" "scale$scale"
  rm -f "$out/scale${scale}_settings.txt"
done
