# What the recipes in recipes/ call. A recipe runs in a subshell of its own with SRC (Debian's
# unpacked source, patches applied), BLD (an empty build folder), PREFIX, JOBS and HOST set.

# The cross compilers and the prefix, for autotools' configure.
autotools_env() {
  export CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-ar RANLIB=$HOST-ranlib STRIP=$HOST-strip \
    WINDRES=$HOST-windres RC=$HOST-windres NM=$HOST-nm DLLTOOL=$HOST-dlltool \
    PKG_CONFIG=$CROSS_PKG_CONFIG CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" CFLAGS="-O2" CXXFLAGS="-O2"
}

# cmake_build [SOURCE] -- ARGS: configures SOURCE (default SRC) into BLD, builds, installs.
cmake_build() {
  local src=$SRC
  if [ $# -gt 0 ] && [ "$1" != -- ]; then src=$1; shift; fi
  [ "${1:-}" = -- ] && shift
  cmake -S "$src" -B "$BLD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON "$@"
  cmake --build "$BLD" -j"$JOBS"
  cmake --install "$BLD"
}

# meson_build ARGS: a shared library build with Meson into PREFIX.
meson_build() {
  sed -e "s|@PREFIX@|$PREFIX|g" -e "s|@WIN_DIR@|$WIN_DIR|g" "$WIN_DIR/meson-cross.ini.in" > "$BLD.cross.ini"
  meson setup "$BLD" "$SRC" --cross-file "$BLD.cross.ini" --prefix="$PREFIX" --libdir=lib \
    --buildtype=release --default-library=shared "$@"
  ninja -C "$BLD" -j"$JOBS"
  ninja -C "$BLD" install
}

# auto_build [SOURCE] -- CONFIGURE_ARGS: an autotools build, out of tree.
auto_build() {
  local src=$SRC
  if [ $# -gt 0 ] && [ "$1" != -- ]; then src=$1; shift; fi
  [ "${1:-}" = -- ] && shift
  ( autotools_env
    cd "$BLD"
    "$src/configure" --host="$HOST" --prefix="$PREFIX" "$@"
    make -j"$JOBS"
    make install )
}
