#!/usr/bin/env bash
# Installs what the Windows build needs beyond the Linux build's packages: MinGW-w64 with posix
# threads, the libraries' build tools, Debian's source entries, and Wine to run the result.
set -euo pipefail
sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools mingw-w64-x86-64-dev
  libz-mingw-w64-dev
  nasm meson ninja-build cmake pkg-config dpkg-dev autoconf automake libtool autopoint gettext
  gtk-doc-tools gperf bc
  qt6-base-dev-tools qt6-translations-l10n fonts-ipafont-gothic
  wine wine64 locales nsis zip tmux
  # the README's pictures of the Windows program (scripts/windows_screenshots.sh)
  xvfb x11-apps x11-utils xdotool imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
export DEBIAN_FRONTEND=noninteractive
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "windows/setup.sh: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq; updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's source packages: deb-src beside every bookworm suite the machine installs from.
if ! apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'; then
  echo "windows/setup.sh: adding deb-src entries for bookworm, bookworm-updates, bookworm-security"
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/photo-ledger-sources.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  "${sudo_cmd[@]}" apt-get update -qq; updated=1
fi
# The Windows build takes each library's source at the version the Linux build has installed. A
# package installed before the archive moved on has no source left to take: it is brought up to
# the archive's version (the same upstream release with Debian's later fixes).
stale=()
while read -r name source linux_package; do
  case "$name" in ''|'#'*) continue;; esac
  installed=$(dpkg-query -W -f='${Version}' "$linux_package" 2>/dev/null || true)
  [ -n "$installed" ] || continue
  apt-cache madison "$linux_package" | awk -F'|' '{gsub(/ /, "", $2); print $2}' | grep -qxF "$installed" ||
    stale+=("$linux_package")
done < "$(dirname "$0")/libraries.txt"
if [ ${#stale[@]} -gt 0 ]; then
  echo "windows/setup.sh: upgrading ${stale[*]}: the installed versions are no longer in the archive"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends --only-upgrade "${stale[@]}" >/dev/null
fi
# Wine draws window titles in Japanese only under a Japanese locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  grep -q '^ja_JP.UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
