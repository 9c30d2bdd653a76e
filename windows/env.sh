# Sourced by every step of the Windows build: where things go and which tools build for Windows x64.
# Set by build.sh before: PL_ROOT (the clone), PL_WINDOWS_PREFIX (the libraries' prefix).
export HOST=x86_64-w64-mingw32
export JOBS=${JOBS:-$(nproc)}
export WIN_DIR=$PL_ROOT/windows
export WIN_BUILD=$PL_ROOT/build/windows
export PREFIX=$PL_WINDOWS_PREFIX
export TOOLCHAIN=$WIN_DIR/toolchain.cmake
export CROSS_PKG_CONFIG=$WIN_DIR/pkg-config
# GCC's own runtime DLLs (libstdc++, libgcc_s_seh, libwinpthread) and Debian's MinGW zlib.
export MINGW_RUNTIME_DIRS="/usr/lib/gcc/$HOST/12-posix /usr/$HOST/lib"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$WIN_BUILD/wine}

# The cross compilers and the prefix, for autotools' configure.
autotools_env() {
  export CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-ar RANLIB=$HOST-ranlib STRIP=$HOST-strip \
    WINDRES=$HOST-windres RC=$HOST-windres NM=$HOST-nm DLLTOOL=$HOST-dlltool \
    PKG_CONFIG=$CROSS_PKG_CONFIG CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" CFLAGS="-O2" CXXFLAGS="-O2"
}

# Wine's search path for the DLLs an .exe of ours needs before dist/ exists.
wine_path() {
  local p=$(winepath_of "$PREFIX/bin")
  for d in $MINGW_RUNTIME_DIRS; do p="$p;$(winepath_of "$d")"; done
  echo "$p"
}
winepath_of() { echo "Z:${1//\//\\}"; }
