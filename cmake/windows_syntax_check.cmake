# Compiles the code that only Windows builds (files named *_windows.cpp, and the platform seam:
# src/platform/ and the *_platform.cpp files, whose Windows branches nothing here compiles)
# with the MinGW-w64 cross compiler, syntax only: there is no Windows build of Qt, cairo and the
# other libraries on this system, so these files keep to standard and Win32 headers.
#   cmake -DSOURCE_DIR=... -DCOMPILER=x86_64-w64-mingw32-g++ [-DFLAGS=...] -P windows_syntax_check.cmake
file(GLOB_RECURSE candidates RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp)
set(files)
foreach(file IN LISTS candidates)
  if(file MATCHES "^src/app/")
    continue()  # the window needs Qt
  endif()
  if(file MATCHES "_windows\\.cpp$" OR file MATCHES "_platform\\.cpp$" OR file MATCHES "^src/platform/")
    list(APPEND files ${file})
  endif()
endforeach()
if(NOT files)
  message(FATAL_ERROR "no Windows-only source found under ${SOURCE_DIR}/src")
endif()

separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(failed 0)
foreach(file IN LISTS files)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 ${flags} -fsyntax-only -I${SOURCE_DIR}/src ${SOURCE_DIR}/${file}
    RESULT_VARIABLE status)
  if(status EQUAL 0)
    message(STATUS "ok  ${file}")
  else()
    message(STATUS "bad ${file}")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "a Windows-only file does not compile for Windows")
endif()
