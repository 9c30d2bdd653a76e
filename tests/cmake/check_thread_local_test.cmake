# The thread_local check over a planted source tree: a clean file passes, a thread_local in
# any form fails the check, which names the file.
#   cmake -DSOURCE_DIR=<the project> -DWORK_DIR=<a scratch folder> -P check_thread_local_test.cmake
set(tree "${WORK_DIR}/thread_local_check_tree")
set(failed 0)
function(check expect text)
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/src/photo/planted.cpp" "int kept = 0;\n${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/check_thread_local.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expect STREQUAL "pass" AND NOT status EQUAL 0)
    message("expected to pass: ${text}\n${output}")
    set(failed 1 PARENT_SCOPE)
  elseif(expect STREQUAL "fail" AND (status EQUAL 0 OR NOT output MATCHES "src/photo/planted.cpp: "))
    message("expected to fail, naming the file: ${text}\n${output}")
    set(failed 1 PARENT_SCOPE)
  endif()
endfunction()

check(pass "std::vector<int> thread_locality;  // a longer name is no keyword")
check(fail "thread_local std::vector<int> kept;")
check(fail "  static thread_local std::mt19937_64 generator;")
check(fail "int& f() { thread_local int n = 0; return n; }")

file(REMOVE_RECURSE "${tree}")
if(failed)
  message(FATAL_ERROR "the thread_local check let a case through")
endif()
