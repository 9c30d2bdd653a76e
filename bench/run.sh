#!/usr/bin/env bash
# Measures the create run of photo-ledger-cli against peers on the same generated photos, and
# its electronic delivery against decoding alone, and writes bench/RESULTS.md.
#   bench/run.sh [--tiny] [--delivery] [--photo-view] [--xlsx]
# --tiny: three small photos, one run, results printed only; CI uses it to keep this script
# working. --delivery, --photo-view, --xlsx: only the delivery's, the photo view's or the Excel
# workbook's lines, put in place of those in bench/RESULTS.md.
# PL_BENCH_CLI: the photo-ledger-cli to measure (say, an earlier build's), by default the
# benchmark build's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
tiny=0 delivery_only=0 view_only=0 xlsx_only=0
for arg in "$@"; do
  case "$arg" in
    --tiny) tiny=1 ;;
    --delivery) delivery_only=1 ;;
    --photo-view) view_only=1 ;;
    --xlsx) xlsx_only=1 ;;
    *) echo "usage: bench/run.sh [--tiny] [--delivery] [--photo-view] [--xlsx]" >&2; exit 2 ;;
  esac
done
# The "before" columns come from the results of an earlier run (by default the file this run
# replaces), matched by the measure's or image's name.
before_file="${PL_BENCH_BEFORE:-$here/RESULTS.md}"
# The machine's load when the run begins, for the header: ratios of a loaded machine say little.
load_at_start="$(cut -d' ' -f1 /proc/loadavg)"

build="$root/build/bench"
if [ "$tiny" = 1 ]; then
  build="${PL_BENCH_BUILD:-$root/build/test}"
  cache="$(mktemp -d)"
  trap 'rm -rf "$cache"' EXIT
  runs=1 n_jpeg=2 n_heic=1 n_set=3 n_heic_set=1 w=640 h=480 big_sets=""
  delivery_runs=1 n_delivery=3 delivery_w=640 delivery_h=480 view_first=1
  n_big=3 big_w=800 big_h=600
else
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPL_BENCH=ON >/dev/null
  cmake --build "$build" ${PL_BENCH_JOBS:+-j "$PL_BENCH_JOBS"} \
    --target photo-ledger-cli bench_gen_photos bench_decode_floor bench_quality bench_photo_view >/dev/null
  cache="${PL_BENCH_CACHE:-$here/cache}"
  # 24 distinct photos, each timed set three times as large (hard links): a real project
  # holds hundreds, so the run's fixed costs (start-up, fonts, the rewrite pass) weigh as there.
  runs=5 n_jpeg=24 n_heic=3 n_set=72 n_heic_set=6 w=4032 h=3024 big_sets="100 1000"
  # Distinct photos, as a delivery holds no two alike, of 1.9 million pixels (inside the
  # delivery's guide of 1 to 3 million).
  delivery_runs=5 n_delivery=2000 delivery_w=1600 delivery_h=1200
  # The camera's own photos as a delivery gets them: 12 MP at quality 96, about 5.9 MB each,
  # 12 GB in all, more than the page cache holds beside their copies, so copying runs at the
  # disk's speed. Only --delivery makes and times them.
  n_big=2000 big_w=4000 big_h=3000
  # The photo view's first screen: the thumbnails of its first 48 photos.
  view_first=48
fi
cli="${PL_BENCH_CLI:-$build/photo-ledger-cli}"
gen="$build/bench/bench_gen_photos"
mkdir -p "$cache/photos" "$cache/delivery" "$cache/delivery_exif"
work="$cache/work"
rm -rf "$work" && mkdir -p "$work"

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
# Milliseconds of a whole command.
elapsed_ms() { local t0 t1; t0=$(now_ms); "$@" >/dev/null 2>&1; t1=$(now_ms); awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", b - a}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'; }

# 1. Photos, generated once: landscape and portrait JPEGs, a few HEICs, a zone plate.
generate_photos() {
  for i in $(seq 1 "$n_jpeg"); do
    f="$cache/photos/p$i.jpg"
    [ -s "$f" ] && continue
    if [ $((i % 2)) = 0 ]; then echo "jpeg $f $h $w $i"; else echo "jpeg $f $w $h $i"; fi
  done | xargs -r -P "$(nproc)" -L 1 "$gen"
  for i in $(seq 1 "$n_heic"); do
    f="$cache/photos/h$i.heic"
    [ -s "$f" ] || "$gen" heic "$f" "$w" "$h" "$((100 + i))"
  done
  # Phone photos held upright: landscape pixels with Orientation 6, and the same scenes stored
  # upright, to show what the turn costs.
  for i in $(seq 1 "$n_jpeg"); do
    [ -s "$cache/photos/o$i.jpg" ] || echo "jpeg $cache/photos/o$i.jpg $w $h $i --orientation 6"
    [ -s "$cache/photos/u$i.jpg" ] || echo "jpeg $cache/photos/u$i.jpg $h $w $i"
  done | xargs -r -P "$(nproc)" -L 1 "$gen"
  [ -s "$cache/photos/zoneplate.jpg" ] || "$gen" zoneplate "$cache/photos/zoneplate.jpg" "$w" "$h"
  [ "$tiny" = 1 ] || [ -s "$cache/photos/zoneplate_8k.jpg" ] || "$gen" zoneplate "$cache/photos/zoneplate_8k.jpg" 8064 6048
}

# A project folder of three work types holding `count` photos (hard links to the generated
# ones), a few of them with signboard corner codes.
make_project() {
  local dir="$1" count="$2" kind="$3"
  rm -rf "$dir" && mkdir -p "$dir/01_基礎" "$dir/02_躯体/1F" "$dir/03_仕上"
  local sources=("$cache"/photos/p*.jpg) types=("01_基礎" "02_躯体/1F" "03_仕上")
  [ "$kind" = heic ] && sources=("$cache"/photos/h*.heic)
  [ "$kind" = turned ] && sources=("$cache"/photos/o*.jpg)
  [ "$kind" = upright ] && sources=("$cache"/photos/u*.jpg)
  for i in $(seq 1 "$count"); do
    local src="${sources[$(((i - 1) % ${#sources[@]}))]}" code=""
    [ $((i % 8)) = 0 ] && code="[rb]"
    [ $((i % 8)) = 4 ] && code="[lt]{{}"
    ln "$src" "$dir/${types[$((i % 3))]}/${code}$(printf %05d "$i")_photo.${src##*.}"
  done
}

measure_ledger() {
  generate_photos
  make_project "$work/ベンチ工事" "$n_set" jpeg
  make_project "$work/HEIC工事" "$n_heic_set" heic
  mapfile -t jpegs < <(find "$work/ベンチ工事" -name '*.jpg' | sort)
  mapfile -t heics < <(find "$work/HEIC工事" -name '*.heic' | sort)

  # 2. Speed.
  create_ms=$(time_per_photo "$n_set" "$cli" build "$work/ベンチ工事")
  heic_create_ms=$(time_per_photo "$n_heic_set" "$cli" build "$work/HEIC工事")
  make_project "$work/縦撮り工事" "$n_set" turned
  make_project "$work/正立工事" "$n_set" upright
  turned_ms=$(time_per_photo "$n_set" "$cli" build "$work/縦撮り工事")
  upright_ms=$(time_per_photo "$n_set" "$cli" build "$work/正立工事")
  mkdir -p "$work/vips" "$work/pil"
  vips_ms=$(time_per_photo "$n_set" vipsthumbnail --size 1440 -o "$work/vips/%s.jpg[Q=85]" "${jpegs[@]}")
  pil_ms=$(for _ in $(seq 1 "$runs"); do /usr/bin/python3 "$here/pillow_loop.py" "$work/pil" "${jpegs[@]}"; done | median)
  floor_ms=$(for _ in $(seq 1 "$runs"); do "$build/bench/bench_decode_floor" "${jpegs[@]}" | cut -d' ' -f1; done | median)
  heic_floor_ms=$(for _ in $(seq 1 "$runs"); do "$build/bench/bench_decode_floor" "${heics[@]}" | cut -d' ' -f2; done | median)

  # 3. Quality: PSNR against a float Lanczos reference from a whole decode.
  quality_files=("$cache/photos/zoneplate.jpg" "$cache/photos/p1.jpg" "$cache/photos/p2.jpg")
  [ "$tiny" = 1 ] || quality_files+=("$cache/photos/zoneplate_8k.jpg")
  quality=$("$build/bench/bench_quality" "${quality_files[@]}")

  # 4. Peak memory of the create run at 100 and 1,000 photos on all cores, and of the larger
  # one on a machine of 2 cores and of 64 (the core count forced): the memory budget, not the
  # cores, bounds it.
  rss_mb=() rss_cores_mb=()
  for n in $big_sets; do
    make_project "$work/RSS$n" "$n" jpeg
    kb=$(/usr/bin/time -f %M "$cli" build "$work/RSS$n" 2>&1 >/dev/null | tail -1)
    rss_mb+=("$((kb / 1024))")
    if [ "$n" = 1000 ]; then
      for cores in 2 64; do
        kb=$(PHOTO_LEDGER_TEST_CORES=$cores /usr/bin/time -f %M "$cli" build "$work/RSS$n" 2>&1 >/dev/null | tail -1)
        rss_cores_mb+=("$((kb / 1024))")
      done
    fi
    rm -rf "$work/RSS$n"
  done

  # 5. A count run over a tree of 20,000 photo files (empty files do) against find | sort.
  count_tree="$work/件数工事"
  n_count=20000
  [ "$tiny" = 1 ] && n_count=300
  mkdir -p "$count_tree"
  for t in 01_a 02_b 03_c 04_d; do mkdir -p "$count_tree/$t/sub"; done
  # (Names made without a process per file: forks under load took minutes.)
  letters=abcd
  (cd "$count_tree" && for i in $(seq 1 "$n_count"); do echo "0$((i % 4 + 1))_${letters:i % 4:1}/sub/$i.jpg"; done | xargs touch)
  # Timed in pairs, the count then find | sort, so that both share the machine's load of the
  # moment: the ratio is the median of the pairs' ratios. Each count reads, locks and writes the
  # project file, as every count does; the first one, not timed, writes it and reads the folders
  # into the cache for both.
  local pairs=11 counts=() finds=() ratios=()
  [ "$tiny" = 1 ] && pairs=1
  "$cli" count "$count_tree" >/dev/null 2>&1
  for _ in $(seq 1 "$pairs"); do
    counts+=("$(runs=1 time_per_photo 1 "$cli" count "$count_tree")")
    finds+=("$(runs=1 time_per_photo 1 sh -c "find '$count_tree' -type f | sort")")
    ratios+=("$(ratio "${counts[-1]}" "${finds[-1]}")")
  done
  count_ms=$(printf '%s\n' "${counts[@]}" | median)
  find_ms=$(printf '%s\n' "${finds[@]}" | median)
  count_ratio=$(printf '%s\n' "${ratios[@]}" | median)
  count_pairs=$pairs
}

# The Excel workbook beside the PDF against the PDF alone, on the same project, each round
# timing both so that they share the machine's load of the moment; and the peak memory of a
# create run writing both at 100 and 1,000 photos.
measure_workbook() {
  generate_photos
  make_project "$work/ベンチ工事" "$n_set" jpeg
  local pdf=() both=()
  for _ in $(seq 1 "$runs"); do
    pdf+=("$(runs=1 time_per_photo "$n_set" "$cli" build "$work/ベンチ工事")")
    both+=("$(runs=1 time_per_photo "$n_set" "$cli" build "$work/ベンチ工事" --pdf --xlsx)")
  done
  pdf_only_ms=$(printf '%s\n' "${pdf[@]}" | median)
  with_xlsx_ms=$(printf '%s\n' "${both[@]}" | median)
  xlsx_rss_mb=()
  for n in $big_sets; do
    make_project "$work/RSS$n" "$n" jpeg
    kb=$(/usr/bin/time -f %M "$cli" build "$work/RSS$n" --pdf --xlsx 2>&1 >/dev/null | tail -1)
    xlsx_rss_mb+=("$((kb / 1024))")
    rm -rf "$work/RSS$n"
  done
}

workbook_rows() {
  row "create run, PDF and Excel workbook" "$with_xlsx_ms ms/photo" "$(ratio "$with_xlsx_ms" "$pdf_only_ms")" \
    "<= 1.3 (of the PDF alone)"
  row "create run, the PDF alone beside it" "$pdf_only_ms ms/photo" "" ""
  if [ ${#xlsx_rss_mb[@]} = 2 ]; then
    row "peak RSS, create run with the workbook, 100 photos" "${xlsx_rss_mb[0]} MB" "" ""
    row "peak RSS, create run with the workbook, 1000 photos" "${xlsx_rss_mb[1]} MB" \
      "$(ratio "${xlsx_rss_mb[1]}" "${xlsx_rss_mb[0]}")" "<= 1.1 (of 100)"
  fi
}

# The delivery: a project of distinct photos with a shoot date, checked and delivered, against
# TurboJPEG decoding the same photos at 1/8 (the check's scale) on every core, and `cp -r`.
# Each round times all four, so that they share the machine's load of the moment.
# delivery_photos DIR [GENERATOR OPTION...]: the delivery's photos in DIR, made once.
# photo_size and photo_count (by default the delivery's) and first_seed give other sets.
delivery_photos() {
  local dir="$1"; shift
  local count="${photo_count:-$n_delivery}" size="${photo_size:-$delivery_w $delivery_h}" jobs
  # The large photos take a second each to make: six at once leave the machine to its other work.
  jobs="$(nproc)"; [ -n "${photo_size:-}" ] && [ "$jobs" -gt 6 ] && jobs=6
  mkdir -p "$dir"
  for i in $(seq 1 "$count"); do
    f="$dir/d$i.jpg"
    [ -s "$f" ] && continue
    # (No blank at a line's end: xargs -L would join the next line to it.)
    echo "jpeg $f.part $size $((${first_seed:-1000} + i)) --date-time-original \"2024:05:01 09:00:00\"${*:+ $*}"
  done | xargs -r -P "$jobs" -L 1 "$gen"
  # A photo is in place only once whole: a stopped run leaves no short one behind.
  for i in $(seq 1 "$count"); do
    [ -s "$dir/d$i.jpg.part" ] && mv "$dir/d$i.jpg.part" "$dir/d$i.jpg"
  done
  return 0
}
# delivery_project DIR PROJECT [COUNT]: three work types of hard links to the photos in DIR.
delivery_project() {
  local dir="$1" project="$2" count="${3:-$n_delivery}" types=("01_基礎" "02_躯体/1F" "03_仕上")
  rm -rf "$project" && mkdir -p "$project/01_基礎" "$project/02_躯体/1F" "$project/03_仕上"
  for i in $(seq 1 "$count"); do
    ln "$dir/d$i.jpg" "$project/${types[$((i % 3))]}/$(printf %05d "$i")_photo.jpg"
  done
}

measure_delivery() {
  delivery_photos "$cache/delivery"
  local project="$work/納品工事"
  delivery_project "$cache/delivery" "$project"
  local photos=() check=() deliver=() copy=() floor=() kb
  mapfile -t photos < <(find "$project" -name '*.jpg' | sort)
  cat "${photos[@]}" >/dev/null  # in the page cache for every measure alike
  for _ in $(seq 1 "$delivery_runs"); do
    check+=("$(elapsed_ms "$cli" deliver "$project" --check)")
    rm -rf "$work/納品" "$work/copy"
    deliver+=("$(elapsed_ms "$cli" deliver "$project" --out "$work/納品")")
    copy+=("$(elapsed_ms cp -r "$project" "$work/copy")")
    floor+=("$("$build/bench/bench_decode_floor" --scale 8 "${photos[@]}" | awk -v n="$n_delivery" '{printf "%.1f", $1 * n}')")
  done
  rm -rf "$work/納品" "$work/copy"
  check_ms=$(printf '%s\n' "${check[@]}" | median)
  deliver_ms=$(printf '%s\n' "${deliver[@]}" | median)
  cp_ms=$(printf '%s\n' "${copy[@]}" | median)
  delivery_floor_ms=$(printf '%s\n' "${floor[@]}" | median)
  kb=$(/usr/bin/time -f %M "$cli" deliver "$project" --out "$work/納品" 2>&1 >/dev/null | tail -1)
  delivery_rss_mb=$((kb / 1024))
  rm -rf "$work/納品"
}

# The delivery of the camera's own photos against `cp -r` of the same photos, each round
# timing both; the delivery's output and the copy are removed before the next is made, so
# the two write onto the same free space and the page cache holds neither.
measure_big_delivery() {
  photo_count="$n_big" photo_size="$big_w $big_h" first_seed=5000 delivery_photos "$cache/delivery_big" --quality 96
  local project="$work/大判納品工事" deliver=() copy=()
  delivery_project "$cache/delivery_big" "$project" "$n_big"
  for _ in $(seq 1 "$delivery_runs"); do
    rm -rf "$work/大判納品" "$work/大判copy"
    deliver+=("$(elapsed_ms "$cli" deliver "$project" --out "$work/大判納品")")
    rm -rf "$work/大判納品"
    copy+=("$(elapsed_ms cp -r "$project" "$work/大判copy")")
    rm -rf "$work/大判copy"
  done
  big_deliver_ms=$(printf '%s\n' "${deliver[@]}" | median)
  big_cp_ms=$(printf '%s\n' "${copy[@]}" | median)
  rm -rf "$project"
}

# The photo view on the offscreen platform: from its opening to the first screen's thumbnails,
# of the delivery's photos and of a copy with EXIF thumbnails, against TurboJPEG decoding the
# same photos at 1/8 on every core; and the peak memory with every photo scrolled through.
measure_photo_view() {
  delivery_photos "$cache/delivery"
  delivery_photos "$cache/delivery_exif" --exif-thumbnail 160
  local plain="$work/一覧工事" exif="$work/一覧工事EXIF" view="$build/bench/bench_photo_view"
  delivery_project "$cache/delivery" "$plain"
  delivery_project "$cache/delivery_exif" "$exif"
  local first=() first_exif=() times=() times_exif=() floor=() floor_exif=() out
  # The first work type's photos in ledger order, which the view opens on.
  mapfile -t first < <(find "$plain/01_基礎" -name '*.jpg' | sort | head -"$view_first")
  mapfile -t first_exif < <(find "$exif/01_基礎" -name '*.jpg' | sort | head -"$view_first")
  find "$plain" "$exif" -name '*.jpg' -exec cat {} + >/dev/null
  export QT_QPA_PLATFORM=offscreen
  for _ in $(seq 1 "$delivery_runs"); do
    times+=("$("$view" time "$plain" "$view_first" 2>/dev/null | awk 'NR == 1 {print $2}')")
    times_exif+=("$("$view" time "$exif" "$view_first" 2>/dev/null | awk 'NR == 1 {print $2}')")
    floor+=("$("$build/bench/bench_decode_floor" --scale 8 "${first[@]}" | awk -v n="$view_first" '{printf "%.1f", $1 * n}')")
    floor_exif+=("$("$build/bench/bench_decode_floor" --scale 8 "${first_exif[@]}" | awk -v n="$view_first" '{printf "%.1f", $1 * n}')")
  done
  view_ms=$(printf '%s\n' "${times[@]}" | median)
  view_exif_ms=$(printf '%s\n' "${times_exif[@]}" | median)
  view_floor_ms=$(printf '%s\n' "${floor[@]}" | median)
  view_exif_floor_ms=$(printf '%s\n' "${floor_exif[@]}" | median)
  # The 台帳 tab's preview of the first album page against the ledger preparing and drawing it.
  out=$("$view" page "$plain" 1 "$((delivery_runs * 2 + 1))" 2>/dev/null)
  view_page_ms=$(echo "$out" | awk '$1 == "photo_view_page_preview_ms" {print $2}')
  ledger_page_ms=$(echo "$out" | awk '$1 == "ledger_page_ms" {print $2}')
  out=$(/usr/bin/time -f "rss_kb %M" "$view" scroll "$plain" 2>&1)
  view_rss_mb=$(($(echo "$out" | awk '$1 == "rss_kb" {print $2}') / 1024))
  view_stall_ms=$(echo "$out" | awk '$1 == "photo_view_longest_stall_ms" {print $2}')
  rm -rf "$plain" "$exif"
}

# before NAME N: the Nth cell after NAME in NAME's row of $before_file (1 the value, 2 the
# ratio), "-" if there is none.
before() {
  [ -f "$before_file" ] || { echo "-"; return; }
  awk -v key="${1//\\|/!}" -v col="$2" '
    { line = $0; gsub(/\\\|/, "!", line); n = split(line, cell, "|")
      for (i = 1; i <= n; ++i) gsub(/^ +| +$/, "", cell[i]) }
    n > col + 2 && cell[2] == key && cell[col + 2] != "" { print cell[col + 2]; found = 1; exit }
    END { if (!found) print "-" }' "$before_file"
}
# row NAME VALUE RATIO TARGET: a measure with the earlier run's value and ratio beside it.
row() { echo "| $1 | $2 | $3 | $4 | $(before "$1" 1) | $(before "$1" 2) |"; }
# The delivery's lines: ratios to decoding alone; deliver's after taking off what cp -r takes.
delivery_rows() {
  local beyond_cp
  beyond_cp=$(awk -v a="$deliver_ms" -v b="$cp_ms" 'BEGIN {printf "%.1f", a - b}')
  row "deliver --check, $n_delivery photos" "$check_ms ms" "$(ratio "$check_ms" "$delivery_floor_ms")" \
    "<= 1.2 (of the floor at 1/8)"
  row "deliver, $n_delivery photos" "$deliver_ms ms" "$(ratio "$beyond_cp" "$delivery_floor_ms")" \
    "<= 1.2 (of the floor at 1/8, after cp -r)"
  row "floor: TurboJPEG decode at 1/8, all cores, the delivery's $n_delivery photos" "$delivery_floor_ms ms" "" ""
  row "cp -r of the delivery's $n_delivery photos" "$cp_ms ms" "" ""
  row "peak RSS, deliver of $n_delivery photos" "$delivery_rss_mb MB" "" "< 100 MB"
}
big_delivery_rows() {
  row "deliver, $n_big photos of ${big_w}x${big_h}" "$big_deliver_ms ms" "$(ratio "$big_deliver_ms" "$big_cp_ms")" \
    "<= 1.2 (of cp -r)"
  row "cp -r of those $n_big photos of ${big_w}x${big_h}" "$big_cp_ms ms" "" ""
}

view_rows() {
  row "photo view, first $view_first thumbnails from its opening, $n_delivery photos" "$view_ms ms" \
    "$(ratio "$view_ms" "$view_floor_ms")" "<= 1.3 (of the floor at 1/8 on those photos)"
  row "photo view, first $view_first thumbnails from its opening, $n_delivery photos with EXIF thumbnails" \
    "$view_exif_ms ms" "$(ratio "$view_exif_ms" "$view_exif_floor_ms")" "<= 0.2 (of the floor at 1/8 on those photos)"
  row "floor: TurboJPEG decode at 1/8, all cores, the photo view's first $view_first photos" "$view_floor_ms ms" "" ""
  row "floor: TurboJPEG decode at 1/8, all cores, the photo view's first $view_first photos with EXIF thumbnails" \
    "$view_exif_floor_ms ms" "" ""
  row "photo view, preview of the first album page" "$view_page_ms ms" "$(ratio "$view_page_ms" "$ledger_page_ms")" \
    "<= 1.2 (of the ledger preparing and drawing it)"
  row "the ledger preparing and drawing that page (its pipeline, all cores)" "$ledger_page_ms ms" "" ""
  row "peak RSS, photo view of $n_delivery photos scrolled end to end" "$view_rss_mb MB" "" "< 300 MB"
  row "photo view, longest stall of the window's thread scrolling $n_delivery photos" "$view_stall_ms ms" "" "<= 100 ms"
}

# only_rows PATTERN ROWS: ROWS in place of the table's lines whose measure matches PATTERN (or
# after the last measure) in bench/RESULTS.md, the profile afresh.
only_rows() {
  echo "$2"
  [ "$tiny" = 1 ] && return
  profile_start="$(head -1 "$here/PROFILE.md" 2>/dev/null || true)"
  awk -v rows="$2" -v pattern="$1" -v profile_start="$profile_start" '
    profile_start != "" && $0 == profile_start { exit }
    /^\|/ { in_table = 1; if ($0 !~ "^\\| [^|]*" pattern) print; next }
    in_table && !done { print rows; done = 1 }
    { in_table = 0; print }' "$before_file" > "$work/RESULTS.md"
  [ -f "$here/PROFILE.md" ] && cat "$here/PROFILE.md" >> "$work/RESULTS.md"
  mv "$work/RESULTS.md" "$here/RESULTS.md"
}

if [ "$delivery_only" = 1 ] || [ "$view_only" = 1 ] || [ "$xlsx_only" = 1 ]; then
  if [ "$delivery_only" = 1 ]; then
    measure_delivery
    measure_big_delivery
    only_rows "(deliver|cp -r of those)" "$(delivery_rows)
$(big_delivery_rows)"
  fi
  if [ "$view_only" = 1 ]; then measure_photo_view; only_rows "photo view" "$(view_rows)"; fi
  if [ "$xlsx_only" = 1 ]; then measure_workbook; only_rows "(create run, PDF and Excel|create run, the PDF alone beside|peak RSS, create run with the workbook)" "$(workbook_rows)"; fi
  exit 0
fi
measure_ledger
measure_workbook
measure_delivery
measure_photo_view

# Peak memory: the larger project against the smaller one.
rss_rows=""
if [ ${#rss_mb[@]} = 2 ]; then
  rss_rows="$(row "peak RSS, create run of 100 photos" "${rss_mb[0]} MB" "" "< 150 MB")
$(row "peak RSS, create run of 1000 photos" "${rss_mb[1]} MB" "$(ratio "${rss_mb[1]}" "${rss_mb[0]}")" "<= 1.1 (of 100), < 150 MB")
$(row "peak RSS, create run of 1000 photos at 2 cores" "${rss_cores_mb[0]} MB" "" "< 150 MB")
$(row "peak RSS, create run of 1000 photos at all $(nproc) cores" "${rss_mb[1]} MB" "" "< 150 MB")
$(row "peak RSS, create run of 1000 photos at 64 cores (forced)" "${rss_cores_mb[1]} MB" "" "< 150 MB")
"
fi
table="| measure | value | ratio | target | value before | ratio before |
|---|---|---|---|---|---|
$(row "create run, JPEG photos" "$create_ms ms/photo" "" "")
$(row "vipsthumbnail to 1440, Q85" "$vips_ms ms/photo" "$(ratio "$create_ms" "$vips_ms")" "<= 0.33")
$(row "Pillow open/resize BICUBIC/save Q85" "$pil_ms ms/photo" "$(ratio "$create_ms" "$pil_ms")" "<= 0.25")
$(row "floor: TurboJPEG decode at our DCT scale, all cores" "$floor_ms ms/photo" "$(ratio "$create_ms" "$floor_ms")" "<= 1.10")
$(row "create run, JPEG photos of Orientation 6" "$turned_ms ms/photo" "$(ratio "$turned_ms" "$upright_ms")" "<= 1.03 (of upright)")
$(row "create run, the same scenes stored upright" "$upright_ms ms/photo" "" "")
$(row "create run, HEIC photos" "$heic_create_ms ms/photo" "" "")
$(row "floor: libheif decode alone, all cores" "$heic_floor_ms ms/photo" "$(ratio "$heic_create_ms" "$heic_floor_ms")" "<= 1.05")
$(row "count run, $n_count photo files" "$count_ms ms" "" "")
$(row "find -type f \\| sort" "$find_ms ms" "$count_ratio" "<= 1.3 (median of $count_pairs pairs)")
$rss_rows$(workbook_rows)
$(delivery_rows)
$(view_rows)"
quality_table="| image | PSNR, ledger (dB) | PSNR, same resampler on a whole decode (dB) | difference | ledger before (dB) | change (dB) |
|---|---|---|---|---|---|
$(echo "$quality" | while read -r file ledger whole; do
    name="${file##*/}" was="$(before "${file##*/}" 1)"
    awk -v n="$name" -v l="$ledger" -v w="$whole" -v b="$was" \
      'BEGIN {printf "| %s | %s | %s | %.2f | %s | %s |\n", n, l, w, l - w, b, (b == "-") ? "-" : sprintf("%+.2f", l - b)}'
  done)"

report="# Benchmark results

$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); load average $load_at_start when the run began.
Photos: $n_jpeg generated JPEGs of ${w}x${h} (quality 92, $(du -ch "$cache"/photos/p*.jpg | tail -1 | cut -f1) in all) and $n_heic HEIC,
timed as a project of $n_set JPEG photos (a quarter of them with a signboard) and one of $n_heic_set HEIC
photos; the delivery's, $n_delivery distinct JPEGs of ${delivery_w}x${delivery_h} with a shoot date. Every figure is
the median of $runs runs. Ratios are ours divided by the peer's. The
\"before\" columns are those of the earlier results ($(sed -n 3p "$before_file" 2>/dev/null | cut -d, -f1)).

$table
Quality (the reference is a whole decode resampled with a float Lanczos-3 filter):

$quality_table
"
echo "$report"
if [ "$tiny" != 1 ]; then
  echo "$report" > "$here/RESULTS.md"
  [ -f "$here/PROFILE.md" ] && cat "$here/PROFILE.md" >> "$here/RESULTS.md"
fi
