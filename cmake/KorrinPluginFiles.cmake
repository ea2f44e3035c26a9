# The data files of a plug-in (its description file or descriptor), copied
# beside the plug-in in <out> whenever one of them changes, not only when
# the library relinks. Korrin's own tree and a project built against an
# installed Korrin both use it. A file is named by its absolute path or by
# a path relative to the current source folder.
#   korrin_plugin_copy_files(<target> <out> <file> ...)
function(korrin_plugin_copy_files target out)
  set(copies "")
  foreach(f IN LISTS ARGN)
    get_filename_component(source "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(fname "${f}" NAME)
    add_custom_command(OUTPUT ${out}/${fname}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${out}/${fname}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND copies ${out}/${fname})
  endforeach()
  if(copies)
    target_sources(${target} PRIVATE ${copies})
  endif()
endfunction()
