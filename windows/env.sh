# Sourced by every step of the Windows build: where things go, and how Wine runs what it made.
# Set before: PL_ROOT (the clone), PL_WINDOWS_PREFIX (the libraries' prefix).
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
# No .NET or Internet Explorer engine for Wine to offer to download: the program needs neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
