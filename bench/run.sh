#!/usr/bin/env bash
# Measures the create run of photo-ledger-cli against peers on the same generated photos and
# writes bench/RESULTS.md.   bench/run.sh [--tiny]   (--tiny: three small photos, one run,
# results printed only; CI uses it to keep this script working).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
tiny=0
[ "${1:-}" = "--tiny" ] && tiny=1

build="$root/build/bench"
if [ "$tiny" = 1 ]; then
  build="${PL_BENCH_BUILD:-$root/build/test}"
  cache="$(mktemp -d)"
  trap 'rm -rf "$cache"' EXIT
  runs=1 n_jpeg=2 n_heic=1 n_set=3 n_heic_set=1 w=640 h=480 big_sets=""
else
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPL_BENCH=ON >/dev/null
  cmake --build "$build" >/dev/null
  cache="${PL_BENCH_CACHE:-$here/cache}"
  # 24 distinct photos, each timed set three times as large (hard links): a real project
  # holds hundreds, so the run's fixed costs (start-up, fonts, the rewrite pass) weigh as there.
  runs=5 n_jpeg=24 n_heic=3 n_set=72 n_heic_set=6 w=4032 h=3024 big_sets="100 1000"
fi
cli="$build/photo-ledger-cli"
gen="$build/bench/bench_gen_photos"
mkdir -p "$cache/photos"

# 1. Photos, generated once: landscape and portrait JPEGs, a few HEICs, a zone plate.
for i in $(seq 1 "$n_jpeg"); do
  f="$cache/photos/p$i.jpg"
  [ -s "$f" ] && continue
  if [ $((i % 2)) = 0 ]; then echo "jpeg $f $h $w $i"; else echo "jpeg $f $w $h $i"; fi
done | xargs -r -P "$(nproc)" -L 1 "$gen"
for i in $(seq 1 "$n_heic"); do
  f="$cache/photos/h$i.heic"
  [ -s "$f" ] || "$gen" heic "$f" "$w" "$h" "$((100 + i))"
done
[ -s "$cache/photos/zoneplate.jpg" ] || "$gen" zoneplate "$cache/photos/zoneplate.jpg" "$w" "$h"
[ "$tiny" = 1 ] || [ -s "$cache/photos/zoneplate_8k.jpg" ] || "$gen" zoneplate "$cache/photos/zoneplate_8k.jpg" 8064 6048

# A project folder of three work types holding `count` photos (hard links to the generated
# ones), a few of them with signboard corner codes.
make_project() {
  local dir="$1" count="$2" kind="$3"
  rm -rf "$dir" && mkdir -p "$dir/01_基礎" "$dir/02_躯体/1F" "$dir/03_仕上"
  local sources=("$cache"/photos/p*.jpg) types=("01_基礎" "02_躯体/1F" "03_仕上")
  [ "$kind" = heic ] && sources=("$cache"/photos/h*.heic)
  for i in $(seq 1 "$count"); do
    local src="${sources[$(((i - 1) % ${#sources[@]}))]}" code=""
    [ $((i % 8)) = 0 ] && code="[rb]"
    [ $((i % 8)) = 4 ] && code="[lt]{{}"
    ln "$src" "$dir/${types[$((i % 3))]}/${code}$(printf %05d "$i")_photo.${src##*.}"
  done
}

median() { sort -n | awk '{a[NR]=$1} END {m=(NR+1)/2; print (NR%2) ? a[m] : (a[m-0.5]+a[m+0.5])/2}'; }
now_ms() { date +%s%N | awk '{printf "%.3f", $1/1e6}'; }
# Milliseconds per photo of a command, median of $runs runs.
time_per_photo() {
  local photos="$1"; shift
  for _ in $(seq 1 "$runs"); do
    local t0 t1; t0=$(now_ms); "$@" >/dev/null 2>&1; t1=$(now_ms)
    awk -v a="$t0" -v b="$t1" -v n="$photos" 'BEGIN {printf "%.1f\n", (b - a) / n}'
  done | median
}

work="$cache/work"
rm -rf "$work" && mkdir -p "$work"
make_project "$work/ベンチ工事" "$n_set" jpeg
make_project "$work/HEIC工事" "$n_heic_set" heic
mapfile -t jpegs < <(find "$work/ベンチ工事" -name '*.jpg' | sort)
mapfile -t heics < <(find "$work/HEIC工事" -name '*.heic' | sort)

# 2. Speed.
create_ms=$(time_per_photo "$n_set" "$cli" build "$work/ベンチ工事")
heic_create_ms=$(time_per_photo "$n_heic_set" "$cli" build "$work/HEIC工事")
mkdir -p "$work/vips" "$work/pil"
vips_ms=$(time_per_photo "$n_set" vipsthumbnail --size 1440 -o "$work/vips/%s.jpg[Q=85]" "${jpegs[@]}")
pil_ms=$(for _ in $(seq 1 "$runs"); do /usr/bin/python3 "$here/pillow_loop.py" "$work/pil" "${jpegs[@]}"; done | median)
floor_ms=$(for _ in $(seq 1 "$runs"); do "$build/bench/bench_decode_floor" "${jpegs[@]}" | cut -d' ' -f1; done | median)
heic_floor_ms=$(for _ in $(seq 1 "$runs"); do "$build/bench/bench_decode_floor" "${heics[@]}" | cut -d' ' -f2; done | median)

# 3. Quality: PSNR against a float Lanczos reference from a whole decode.
quality_files=("$cache/photos/zoneplate.jpg" "$cache/photos/p1.jpg" "$cache/photos/p2.jpg")
[ "$tiny" = 1 ] || quality_files+=("$cache/photos/zoneplate_8k.jpg")
quality=$("$build/bench/bench_quality" "${quality_files[@]}")

# 4. Peak memory of the create run at 100 and 1,000 photos.
rss_lines=""
for n in $big_sets; do
  make_project "$work/RSS$n" "$n" jpeg
  kb=$(/usr/bin/time -f %M "$cli" build "$work/RSS$n" 2>&1 >/dev/null | tail -1)
  rss_lines+="| peak RSS, create run of $n photos | $((kb / 1024)) MB |"$'\n'
  rm -rf "$work/RSS$n"
done

# 5. A count run over a tree of 20,000 photo files (empty files do) against find | sort.
count_tree="$work/件数工事"
n_count=20000
[ "$tiny" = 1 ] && n_count=300
mkdir -p "$count_tree"
for t in 01_a 02_b 03_c 04_d; do mkdir -p "$count_tree/$t/sub"; done
(cd "$count_tree" && for i in $(seq 1 "$n_count"); do echo "0$((i % 4 + 1))_$(echo abcd | cut -c$((i % 4 + 1)))/sub/$i.jpg"; done | xargs touch)
count_ms=$(time_per_photo 1 "$cli" count "$count_tree")
find_ms=$(time_per_photo 1 bash -c "find '$count_tree' -type f | sort")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'; }
table="| measure | value | ratio | target |
|---|---|---|---|
| create run, JPEG photos | $create_ms ms/photo | | |
| vipsthumbnail to 1440, Q85 | $vips_ms ms/photo | $(ratio "$create_ms" "$vips_ms") | <= 0.45 |
| Pillow open/resize BICUBIC/save Q85 | $pil_ms ms/photo | $(ratio "$create_ms" "$pil_ms") | <= 0.35 |
| floor: TurboJPEG decode at our DCT scale, all cores | $floor_ms ms/photo | $(ratio "$create_ms" "$floor_ms") | <= 1.8 |
| create run, HEIC photos | $heic_create_ms ms/photo | | |
| floor: libheif decode alone, all cores | $heic_floor_ms ms/photo | $(ratio "$heic_create_ms" "$heic_floor_ms") | <= 1.2 |
| count run, $n_count photo files | $count_ms ms | | |
| find -type f \| sort | $find_ms ms | $(ratio "$count_ms" "$find_ms") | <= 2 |
$rss_lines"
quality_table="| image | PSNR, ledger (dB) | PSNR, same resampler on a whole decode (dB) | difference |
|---|---|---|---|
$(echo "$quality" | awk '{n=split($1,p,"/"); printf "| %s | %s | %s | %.2f |\n", p[n], $2, $3, $2 - $3}')"

report="# Benchmark results

$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //').
Photos: $n_jpeg generated JPEGs of ${w}x${h} (quality 92, $(du -ch "$cache"/photos/p*.jpg | tail -1 | cut -f1) in all) and $n_heic HEIC,
timed as a project of $n_set JPEG photos (a quarter of them with a signboard) and one of $n_heic_set HEIC
photos; every figure is the median of $runs runs. Ratios are ours divided by the peer's.

$table
Quality (the reference is a whole decode resampled with a float Lanczos-3 filter):

$quality_table
"
echo "$report"
if [ "$tiny" != 1 ]; then
  echo "$report" > "$here/RESULTS.md"
  [ -f "$here/PROFILE.md" ] && cat "$here/PROFILE.md" >> "$here/RESULTS.md"
fi
