#!/usr/bin/env bash
# Builds the Windows x64 program on Debian 12: the libraries from Debian's own source packages
# (the versions the Linux build has installed), cross-built with MinGW-w64 into a cached prefix,
# then the window program and the command into build/windows/dist/, and from it the portable
# ZIP and the installer in build/windows/.
#   windows/build.sh            everything (a cached prefix is reused)
#   JOBS=2 windows/build.sh     with 2 build jobs (default: every core)
# The prefix lies under PL_WINDOWS_CACHE (default /var/cache/photo-ledger/windows), named by the
# source versions and this folder's recipes, so any change to either builds a new one.
set -euo pipefail
export PL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
WIN_DIR=$PL_ROOT/windows
CACHE=${PL_WINDOWS_CACHE:-/var/cache/photo-ledger/windows}
sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
started=$(date +%s)
say() { printf 'windows/build.sh: %s (%ds)\n' "$*" $(( $(date +%s) - started )); }

# --- the host's tools --------------------------------------------------------------------------
"$PL_ROOT/scripts/setup.sh"
"$WIN_DIR/setup.sh"

# --- which sources: the versions installed for the Linux build ---------------------------------
names=(); sources=(); versions=()
while read -r name source linux_package; do
  case "$name" in ''|'#'*) continue;; esac
  read -r got_source version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$linux_package")
  if [ "$got_source" != "$source" ]; then
    echo "windows/build.sh: $linux_package comes from $got_source, not $source (libraries.txt)" >&2; exit 1
  fi
  names+=("$name"); sources+=("$source"); versions+=("$version")
done < "$WIN_DIR/libraries.txt"

key=$( { for i in "${!names[@]}"; do echo "${names[$i]} ${sources[$i]} ${versions[$i]}"; done
         cd "$WIN_DIR" && cat libraries.txt recipe_tools.sh toolchain.cmake meson-cross.ini.in pkg-config recipes/*.sh
       } | sha256sum | cut -c1-16)
export PL_WINDOWS_PREFIX=$CACHE/prefix-$key
source "$WIN_DIR/env.sh"
source "$WIN_DIR/recipe_tools.sh"
mkdir -p "$WIN_BUILD/logs"
"${sudo_cmd[@]}" mkdir -p "$CACHE"
"${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$CACHE"

# One build of the prefix at a time; a second run waits for the first.
exec 9> "$CACHE/lock"
flock 9

fetch_source() {  # fetch_source SOURCE VERSION DEST: Debian's source, patched, unpacked into DEST
  local source=$1 version=$2 dest=$3 download=$CACHE/sources/${1}_$2
  if [ ! -f "$download/.complete" ]; then
    rm -rf "$download"; mkdir -p "$download"
    if ! (cd "$download" && apt-get source --download-only -qq "$source=$version" >/dev/null 2>&1); then
      local offered
      offered=$(apt-cache showsrc "$source" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -u | tr '\n' ' ')
      echo "windows/build.sh: the Linux build has $source $version, apt-get source offers: ${offered:-nothing}" >&2
      return 1
    fi
    touch "$download/.complete"
  fi
  rm -rf "$dest"
  dpkg-source --no-check -x "$download"/*.dsc "$dest" >/dev/null
}

if [ ! -f "$PREFIX/.complete" ]; then
  mkdir -p "$PREFIX/.done"
  for i in "${!names[@]}"; do
    name=${names[$i]}
    [ -f "$PREFIX/.done/$name" ] && continue
    say "building $name ${versions[$i]}"
    work=$WIN_BUILD/libs/$name
    rm -rf "$work"; mkdir -p "$work/build"
    log=$WIN_BUILD/logs/$name.log
    if ! { fetch_source "${sources[$i]}" "${versions[$i]}" "$work/src" &&
           ( export SRC=$work/src BLD=$work/build; set -euo pipefail; cd "$BLD"; source "$WIN_DIR/recipes/$name.sh" )
         } > "$log" 2>&1; then
      tail -n 40 "$log" >&2
      echo "windows/build.sh: $name failed; its log: $log" >&2
      exit 1
    fi
    rm -rf "$work"
    touch "$PREFIX/.done/$name"
  done
  touch "$PREFIX/.complete"
  # Prefixes of earlier recipes or versions are not needed any more.
  for old in "$CACHE"/prefix-*; do [ "$old" != "$PREFIX" ] && rm -rf "$old"; done
  say "libraries built into $PREFIX"
else
  say "libraries cached in $PREFIX"
fi

exec 9>&-  # the prefix is complete: other runs may use it while this one builds the program

# --- the program -----------------------------------------------------------------------------
# -O2 as the Linux tests build: GCC 12's -O3 warns falsely of overlapping copies inside
# std::string (-Wrestrict, GCC PR 105651), which warnings as errors would fail on.
say "building the program"
# A build configured against another prefix has that prefix's paths in every cached find: start it
# again rather than mix two sets of libraries.
cached_prefix=$(sed -n 's/^PL_WINDOWS_PREFIX:PATH=//p' "$WIN_BUILD/project/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$cached_prefix" ] && [ "$cached_prefix" != "$PREFIX" ]; then rm -rf "$WIN_BUILD/project"; fi
cmake -S "$PL_ROOT" -B "$WIN_BUILD/project" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DPL_WINDOWS_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DPL_WERROR=ON -DBUILD_TESTING=OFF \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$WIN_BUILD/project" -j"$JOBS"
"$WIN_DIR/dist.sh"
"$WIN_DIR/package.sh"
say "done: $WIN_BUILD/dist ($(du -sh "$WIN_BUILD/dist" | cut -f1))"
