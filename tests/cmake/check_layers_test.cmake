# The layer check over a copy of src/: the copy as it is passes; one include planted at a time
# must fail the check, which names the planted file, or pass when the layers allow it.
#   cmake -DSOURCE_DIR=<the project> -DWORK_DIR=<a scratch folder> -P check_layers_test.cmake
set(copy "${WORK_DIR}/layer_check_copy")
file(REMOVE_RECURSE "${copy}")
file(COPY "${SOURCE_DIR}/src" DESTINATION "${copy}")

set(failed 0)
function(check expect file text)
  set(planted "")
  if(file)
    set(planted "${copy}/${file}")
    file(WRITE "${planted}" "${text}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -P ${SOURCE_DIR}/cmake/check_layers.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(planted)
    file(REMOVE "${planted}")
  endif()
  if(expect STREQUAL "pass" AND NOT status EQUAL 0)
    message("expected to pass: ${file} ${text}\n${output}")
    set(failed 1 PARENT_SCOPE)
  elseif(expect STREQUAL "fail" AND (status EQUAL 0 OR NOT output MATCHES "${file}: "))
    message("expected to fail, naming ${file}: ${text}\n${output}")
    set(failed 1 PARENT_SCOPE)
  endif()
endfunction()

check(pass "" "")  # the copy itself
# Against the layers.
check(fail src/photo/planted.cpp "#include \"ledger/ledger_job.h\"")      # a higher layer
check(fail src/graphics/planted.cpp "  #  include <photo/signboard.h>")   # spaced, in brackets
check(fail src/delivery/planted.h "#include \"tools/zip_archive.h\"")    # a sibling
check(fail src/app/planted.cpp "#include \"cli/options.h\"")             # front ends are siblings
check(fail src/platform/planted.cpp "#include \"text/utf8.h\"")          # so are the bottom two
check(fail src/tree/planted.cpp "#include \"host/host.h\"")              # host/ serves the jobs
check(fail src/host/planted.h "#include \"tools/zip_archive.h\"")        # and stays below them
check(fail src/view/planted.cpp "#include \"text/utf8.h\"")              # a folder without a layer
check(fail src/app/planted.cpp "#include \"photo/jpeg_decoder.h\"")     # behind the faces
check(fail src/cli/planted.h "#  include <ledger/page_drawing.h>")       # a face of app/ only
# Allowed.
check(pass src/delivery/planted.cpp "#include \"host/tool_host.h\"\n#include \"photo/exif_date.h\"")
check(pass src/host/planted.h "#include \"project/labels.h\"")
check(pass src/cli/planted.cpp "#include \"platform/path_text.h\"\n#include <sys/stat.h>")
check(pass src/app/planted.cpp "#include \"photo/thumbnail.h\"\n#include \"app/photo_view.h\"")

file(REMOVE_RECURSE "${copy}")
if(failed)
  message(FATAL_ERROR "the layer check let a case through")
endif()
