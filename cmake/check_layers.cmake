# Fails when a file under src/ includes a folder that its layer may not use (README,
# "Architecture"): a file includes its own folder and the layers below its own, never a higher
# layer nor a sibling folder of its layer; a front end includes only the core's faces. host/ stands beside the layers: the jobs and the front
# ends include it, and it includes only what lies below the jobs.
#   cmake -DSOURCE_DIR=<the folder that holds src/> -P check_layers.cmake

cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)

# A front end includes the core through its faces only: the headers below, and no other of the
# core's folders. The decoders, the drawing and the walk stay behind them.
set(faces_of_app
  # the jobs: request, host, outcome
  host/host.h host/job_end.h host/memory_budget.h ledger/ledger_job.h delivery/delivery_job.h tools/backup_archive.h
  tools/restore_archive.h tools/shoot_date_rename.h
  # the delivery's record of a photo, its checks and its fields, as the photo view shows them
  delivery/delivered_photo.h delivery/delivery_checks.h delivery/delivery_folder.h
  delivery/drawing_fields.h delivery/entry_edit.h delivery/field_sources.h
  delivery/findings_overview.h delivery/photo_facts.h delivery/photo_readings.h
  # the page model: the layouts, the plan of the pages and what a page holds and draws
  ledger/ledger_layout.h ledger/layout_choice.h ledger/page_plan.h ledger/page_contents.h
  ledger/page_drawing.h ledger/drawing.h ledger/memo_text.h graphics/ledger_font.h
  photo/prepared_photo.h photo/photo_workspace.h photo/rgb_image.h
  # the thumbnail operation and the blackboard's reading
  photo/thumbnail.h photo/blackboard.h
  # the photo tree the view walks
  tree/photo_collection.h tree/photo_record.h tree/photo_tree.h tree/reference_drawings.h
  # the project file, its entries and captions: the settings record of a project
  project/project_file.h project/photo_entries.h project/photo_entry_changes.h project/labels.h
  # the base
  platform/allocator.h platform/core_count.h platform/folder_entries.h platform/interrupt_signal.h platform/path_text.h
  platform/system_reason.h platform/temporary_file.h text/file_names.h text/unicode.h)
set(faces_of_cli
  host/host.h host/job_end.h host/memory_budget.h ledger/ledger_job.h delivery/delivery_job.h tools/backup_archive.h
  tools/restore_archive.h tools/shoot_date_rename.h
  ledger/layout_choice.h delivery/delivery_folder.h project/project_file.h
  platform/allocator.h platform/interrupt_signal.h platform/path_text.h text/file_names.h text/shown_text.h
  platform/program_handoff.h)

# From the top; the folders of one layer are siblings.
set(layers "app cli" "delivery tools ledger" "project tree" "photo" "graphics" "platform text")
set(job_rank 4)  # the rank of the job layer; host/ serves it and every layer above

set(rank 5)
foreach(layer IN LISTS layers)
  separate_arguments(folders UNIX_COMMAND "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_of_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} - 1")
endforeach()

# Why `from` may not include `to`, or "" when it may.
function(refusal from to out)
  set(why "")
  if(from STREQUAL to)
  elseif(to STREQUAL "host")
    if(rank_of_${from} LESS job_rank)
      set(why "host/ is for the jobs and the front ends")
    endif()
  elseif(from STREQUAL "host")
    if(NOT rank_of_${to} LESS job_rank)
      set(why "host/ sits below the jobs")
    endif()
  elseif(rank_of_${to} EQUAL rank_of_${from})
    set(why "${to}/ is a sibling of ${from}/")
  elseif(rank_of_${to} GREATER rank_of_${from})
    set(why "${to}/ is a higher layer than ${from}/")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}/src")
  message(FATAL_ERROR "no src/ folder under ${SOURCE_DIR}")
endif()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no source file under ${SOURCE_DIR}/src")
endif()
set(failures 0)
foreach(file IN LISTS files)
  string(REGEX REPLACE "^src/([^/]+)/.*" "\\1" from "${file}")
  if(from STREQUAL file)
    continue()  # src/CMakeLists.txt's neighbours, if any, belong to no layer
  endif()
  if(NOT DEFINED rank_of_${from} AND NOT from STREQUAL "host")
    message("${file}: src/${from}/ has no place among the layers")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([a-z_]+)/.*" "\\1" to "${line}")
    if(NOT DEFINED rank_of_${to} AND NOT to STREQUAL "host")
      continue()  # a library's header, not one of ours
    endif()
    refusal("${from}" "${to}" why)
    if(NOT why AND DEFINED faces_of_${from} AND NOT to STREQUAL from)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" header "${line}")
      if(NOT header IN_LIST faces_of_${from})
        set(why "${header} is none of the faces ${from}/ may include")
      endif()
    endif()
    if(why)
      string(STRIP "${line}" line)
      message("${file}: ${line}: ${why}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} include(s) against the layers")
endif()
