# korrin_add_plugin for a panel or function library built outside Korrin's
# tree against an installed Korrin (find_package(Korrin) includes this file).
# It takes the arguments of the helper Korrin's own tree uses, so a project
# file works in either place:
#   korrin_add_plugin(NAME <title> SOURCES ... [LIBS ...] [FILES ...]
#                     [OUTPUT_DIR <folder>] [NO_INSTALL])
# The plug-in is a module without the "lib" prefix (its file title is its
# registered name), built into the build folder (or OUTPUT_DIR) with the
# data files of FILES (the description file or the descriptor) copied
# beside it, which is where Korrin looks for them. LIBS may name Korrin's
# libraries as the tree does (AppContract, PanelSupport, RoutineContract,
# HostContract); they stand for the installed Korrin:: targets. Installed
# into plugins/ under the project's install prefix unless NO_INSTALL.
include("${CMAKE_CURRENT_LIST_DIR}/KorrinPluginFiles.cmake")

function(korrin_add_plugin)
  cmake_parse_arguments(P "NO_INSTALL" "NAME;OUTPUT_DIR" "SOURCES;LIBS;FILES" ${ARGN})
  if(NOT P_NAME)
    message(FATAL_ERROR "korrin_add_plugin: NAME is missing")
  endif()
  add_library(${P_NAME} MODULE ${P_SOURCES})
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  if(P_OUTPUT_DIR)
    set(out ${P_OUTPUT_DIR})
  endif()
  set(libs "")
  foreach(lib IN LISTS P_LIBS)
    if(TARGET Korrin::${lib})
      list(APPEND libs Korrin::${lib})
    else()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  target_link_libraries(${P_NAME} PRIVATE ${libs})
  target_compile_features(${P_NAME} PRIVATE cxx_std_20)
  set_target_properties(${P_NAME} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${out}
    AUTOMOC ON
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN;${Korrin_LIBRARY_DIR}")
  if(NOT P_NO_INSTALL)
    install(TARGETS ${P_NAME} LIBRARY DESTINATION plugins)
    if(P_FILES)
      install(FILES ${P_FILES} DESTINATION plugins)
    endif()
  endif()
  korrin_plugin_copy_files(${P_NAME} ${out} ${P_FILES})
endfunction()
