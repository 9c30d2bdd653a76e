# Windows x64 with Debian's MinGW-w64 (posix threads, for std::thread), libraries from the
# prefix windows/build.sh makes (PL_WINDOWS_PREFIX, from the environment or the cache).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)
set(CMAKE_AR     /usr/bin/x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-ranlib CACHE FILEPATH "")

if(NOT PL_WINDOWS_PREFIX)
  set(PL_WINDOWS_PREFIX "$ENV{PL_WINDOWS_PREFIX}")
endif()
if(NOT PL_WINDOWS_PREFIX)
  message(FATAL_ERROR "PL_WINDOWS_PREFIX names no prefix: run windows/build.sh")
endif()
set(PL_WINDOWS_PREFIX "${PL_WINDOWS_PREFIX}" CACHE PATH "The Windows libraries' prefix")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PL_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${PL_WINDOWS_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH ${PL_WINDOWS_PREFIX})
set(PKG_CONFIG_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/pkg-config CACHE FILEPATH "")
set(ENV{PL_WINDOWS_PREFIX} ${PL_WINDOWS_PREFIX})  # for the pkg-config above
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
