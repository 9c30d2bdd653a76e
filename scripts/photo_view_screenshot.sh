#!/usr/bin/env bash
# Makes docs/photo_view.png, the README's picture of the photo view: a small generated project
# opened in the view on Qt's offscreen platform, one photo selected.
#   scripts/photo_view_screenshot.sh [BUILD]   (BUILD: a build with -DPL_BENCH=ON, build/test by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
project="$work/市道改良工事"
seed=1
for folder in "01_基礎工/01_掘削" "01_基礎工/02_配筋" "02_躯体工"; do
  mkdir -p "$project/$folder"
  for n in 1 2 3; do
    "$build/bench/bench_gen_photos" jpeg "$project/$folder/IMG_000$seed.jpg" 1200 900 "$seed" \
      --date-time-original "2024:05:0$n 09:00:00" >/dev/null
    seed=$((seed + 1))
  done
done
cat > "$project/工事写真台帳情報.txt" <<'JSON'
{"写真情報": {"01_基礎工/02_配筋/IMG_0004.jpg": {"代表写真": true, "写真タイトル": "北側の配筋状況"}}}
JSON
QT_QPA_PLATFORM=offscreen "$build/bench/bench_photo_view" shot "$project" "$root/docs/photo_view.png" \
  "01_基礎工/02_配筋/IMG_0004.jpg" "${PL_SHOT_TAB:-1}"
echo "$root/docs/photo_view.png"
