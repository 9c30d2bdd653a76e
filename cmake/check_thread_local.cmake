# Fails when a file under src/ uses thread_local. With MinGW-w64's threads a thread_local object
# with a destructor crashes at thread exit (its storage is freed before it is destroyed, GCC
# PR 80816), so per-worker state is an object the worker makes and passes down
# (src/photo/photo_workspace.h); no exception is made even for trivial types, so the rule stays
# simple.
#   cmake -DSOURCE_DIR=<the folder that holds src/> -P check_thread_local.cmake
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no source file under ${SOURCE_DIR}/src")
endif()
set(failures 0)
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "(^|[^A-Za-z0-9_])thread_local([^A-Za-z0-9_]|$)")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    message("${file}: ${line}")
    math(EXPR failures "${failures} + 1")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} line(s) with thread_local: keep a worker's state in an object it passes down")
endif()
