#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the program and the benchmark need.
# Idempotent: installs only what is missing and stays quiet when nothing is.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # window
  qt6-base-dev libgl-dev
  # PDF drawing, fonts
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  # photos
  libturbojpeg0-dev libjpeg62-turbo-dev libswscale-dev libheif-dev libexif-dev
  # electronic delivery: each photo's hash from its check to its copy
  libxxhash-dev
  # electronic delivery: PHOTO.XML checks, blackboard information (XMP)
  libxml2-dev libxml2-utils
  # window: Qt's own texts in Japanese
  qt6-translations-l10n
  # packaging (.deb with computed dependencies) and the Windows syntax check
  dpkg-dev file g++-mingw-w64-x86-64-posix
  # PDF rewrite, archives, JSON, Unicode
  libqpdf-dev libzip-dev nlohmann-json3-dev libicu-dev
  # the ledger as an Excel workbook
  libxlsxwriter-dev
  # tests (python3 reads the backup archives back, qpdf checks the ledgers)
  libgtest-dev libpoppler-cpp-dev python3 qpdf
  # tests of the workbook: openpyxl reads it back, LibreOffice prints it to PDF
  python3-openpyxl libreoffice-calc-nogui
  # benchmark
  libvips-tools python3-pil time
  # the sample project (scripts/sample_project.sh, run by a test too): its HEIC photo; its JPEGs
  # come from python3-pil and its pictures' texts from fonts-ipafont-gothic
  libheif-examples
  # the README's pictures of the ledger's layouts (scripts/layout_pictures.sh)
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
