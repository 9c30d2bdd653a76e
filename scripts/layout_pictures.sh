#!/usr/bin/env bash
# Makes the README's pictures of the ledger's layouts, docs/layout-*.png: the sample project's
# ledger of 02_基礎工 built in each layout, its first album page drawn at 40 dpi.
#   scripts/layout_pictures.sh [BUILD]   (BUILD: a build holding photo-ledger-cli, build/test by default)
# Needs pdftoppm (poppler-utils) and what scripts/sample_project.sh needs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
command -v pdftoppm >/dev/null || { echo "layout_pictures: needs pdftoppm (poppler-utils)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
project="$work/道路改良工事"
"$root/scripts/sample_project.sh" "$project" >/dev/null

# The layout's name, then the picture's.
layouts=("A4縦 3枚" a4-portrait-3 "A4縦 2枚" a4-portrait-2 "A4縦 6枚" a4-portrait-6 "A4横 2枚" a4-landscape-2)
for ((i = 0; i < ${#layouts[@]}; i += 2)); do
  "$build/photo-ledger-cli" build "$project" --work-type 02_基礎工 --shoot-date --layout "${layouts[i]}" \
    >/dev/null 2>&1
  # Page 1 is the work type's title page.
  pdftoppm -png -r 40 -f 2 -l 2 -singlefile "$project/工事写真台帳(道路改良工事_基礎工).pdf" \
    "$root/docs/layout-${layouts[i + 1]}"
  echo "$root/docs/layout-${layouts[i + 1]}.png"
done
