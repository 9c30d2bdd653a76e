#!/usr/bin/env bash
# The unit tests of the Windows build, cross-built and run through CTest under Wine, then the
# comparison of the Linux and the Windows command on the sample project (windows/agree.sh) and
# Ctrl+C during a job on the command's console (windows/console.sh).
# Run after ./test.sh (its build/test makes the HEIC fixtures and is the Linux side of the
# comparison) and windows/build.sh (its prefix and its configured build are reused).
#   windows/test.sh             JOBS=2 windows/test.sh    (default: every core)
# GoogleTest is Debian's own source (/usr/src/googletest, from libgtest-dev), cross-built here.
set -euo pipefail
export PL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
project_build=$PL_ROOT/build/windows/project
PL_WINDOWS_PREFIX=$(sed -n 's/^PL_WINDOWS_PREFIX:PATH=//p' "$project_build/CMakeCache.txt" 2>/dev/null || true)
if [ -z "$PL_WINDOWS_PREFIX" ] || [ ! -f "$PL_WINDOWS_PREFIX/.complete" ]; then
  echo "windows/test.sh: no Windows build to test: run windows/build.sh first" >&2; exit 1
fi
export PL_WINDOWS_PREFIX
source "$PL_ROOT/windows/env.sh"
LINUX_BUILD=$PL_ROOT/build/test
[ -f "$LINUX_BUILD/CMakeCache.txt" ] || { echo "windows/test.sh: no Linux build: run ./test.sh first" >&2; exit 1; }
started=$(date +%s)
say() { printf 'windows/test.sh: %s (%ds)\n' "$*" $(( $(date +%s) - started )); }
win() { echo "Z:${1//\//\\}"; }
mkdir -p "$WIN_BUILD/logs"

# --- GoogleTest for MinGW-w64, once per source version -----------------------------------------
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
GTEST=$WIN_BUILD/googletest-$gtest_version
if [ ! -f "$GTEST/.complete" ]; then
  say "building GoogleTest $gtest_version"
  rm -rf "$WIN_BUILD"/googletest-* "$WIN_BUILD/googletest-build"
  { cmake -S /usr/src/googletest -B "$WIN_BUILD/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$GTEST" &&
    cmake --build "$WIN_BUILD/googletest-build" -j"$JOBS" && cmake --install "$WIN_BUILD/googletest-build"
  } > "$WIN_BUILD/logs/googletest.log" 2>&1 || { tail -n 30 "$WIN_BUILD/logs/googletest.log" >&2; exit 1; }
  rm -rf "$WIN_BUILD/googletest-build"
  touch "$GTEST/.complete"
fi

# --- the HEIC pictures, encoded on Linux: x265 stays out of the Windows build ------------------
say "making the HEIC fixtures on Linux"
cmake --build "$LINUX_BUILD" --target make_heic_fixtures >/dev/null
FIXTURES=$WIN_BUILD/fixtures/heic
rm -rf "$FIXTURES"
"$LINUX_BUILD/tests/make_heic_fixtures" "$FIXTURES"

# --- the tests, in the program's build folder (its libraries are built already) ----------------
say "building the tests"
cmake -S "$PL_ROOT" -B "$project_build" -DBUILD_TESTING=ON -DGTest_DIR="$GTEST/lib/cmake/GTest" \
  -DPL_HEIC_FIXTURES="$(win "$FIXTURES")" >/dev/null
# Wine finds the DLLs of the prefix and of MinGW's runtime, and Qt its plugins, through these.
runtime_path="$(win "$PREFIX/bin")"
for d in $MINGW_RUNTIME_DIRS; do runtime_path="$runtime_path;$(win "$d")"; done
export WINEPATH=$runtime_path
export QT_PLUGIN_PATH=$(win "$PREFIX/plugins")
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
# One Wine server for the whole run, instead of one started for every test.
wineserver -p 2>/dev/null || true   # already running: that one serves
wine cmd.exe /c exit >/dev/null 2>&1 || true   # Wine's own services started once, before the tests
trap 'wineserver -k 2>/dev/null || true' EXIT
cmake --build "$project_build" -j"$JOBS"
# The ledger's fallback font beside the test programs and the command, as dist/ has it: Wine has
# neither MS Gothic nor BIZ UDGothic.
for d in "$project_build" "$project_build/tests"; do
  mkdir -p "$d/fonts"; cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$d/fonts/"
done
# Qt's Japanese catalogues where QLibraryInfo names them for the test programs, as dist/ has
# them beside the program: the prefix holds none.
mkdir -p "$project_build/tests/qt-translations"
cp /usr/share/qt6/translations/*_ja.qm "$project_build/tests/qt-translations/"
printf '[Paths]\nPrefix = %s\nTranslations = %s\n' "$(win "$PREFIX" | tr '\\' /)" \
  "$(win "$project_build/tests/qt-translations" | tr '\\' /)" > "$project_build/tests/qt.conf"

say "running the tests under Wine"
(cd "$project_build" && ctest --output-on-failure --timeout 600 -j "$JOBS")
say "tests passed"

"$WIN_DIR/agree.sh"
"$WIN_DIR/console.sh"
say "done"
