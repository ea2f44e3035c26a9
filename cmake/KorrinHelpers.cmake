# Build helpers: one per kind of target, so each folder's build file stays short.

include(${CMAKE_CURRENT_LIST_DIR}/KorrinPluginFiles.cmake)

function(korrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# A plug-in: a shared library without the "lib" prefix (its file title is its
# registered name) placed in the plug-in folder, exporting the factory.
#   korrin_add_plugin(NAME <title> SOURCES ... [LIBS ...] [FILES ...] [NO_INSTALL])
# FILES are data files (for example the description file) copied beside it.
# Installed into plugins/ beside bin/ unless NO_INSTALL (the tests' own).
function(korrin_add_plugin)
  cmake_parse_arguments(P "NO_INSTALL" "NAME;OUTPUT_DIR" "SOURCES;LIBS;FILES" ${ARGN})
  add_library(${P_NAME} MODULE ${P_SOURCES})
  korrin_warnings(${P_NAME})
  set(out ${KORRIN_PLUGIN_DIR})
  if(P_OUTPUT_DIR)
    set(out ${P_OUTPUT_DIR})
  endif()
  set_target_properties(${P_NAME} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${out}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    # Panel controls it links lie in the same folder.
    BUILD_RPATH "${CMAKE_BUILD_RPATH};$ORIGIN"
    INSTALL_RPATH "$ORIGIN;$ORIGIN/../lib")
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBS})
  if(NOT P_NO_INSTALL)
    install(TARGETS ${P_NAME} LIBRARY DESTINATION ${KORRIN_INSTALL_PLUGINDIR})
    if(P_FILES)
      install(FILES ${P_FILES} DESTINATION ${KORRIN_INSTALL_PLUGINDIR})
    endif()
  endif()
  korrin_plugin_copy_files(${P_NAME} ${out} ${P_FILES})
endfunction()

# A panel control: a shared library without the "lib" prefix in the plug-in
# folder (its file title is its registered name), which panels link directly
# and which also exports the factory of its control class. Only the classes
# marked KORRIN_CONTROL_EXPORT are visible outside it.
#   korrin_add_control(NAME <title> SOURCES ... [LIBS ...])
function(korrin_add_control)
  cmake_parse_arguments(C "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${C_NAME} SHARED ${C_SOURCES})
  korrin_warnings(${C_NAME})
  set_target_properties(${C_NAME} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${KORRIN_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN;$ORIGIN/../lib")
  install(TARGETS ${C_NAME} LIBRARY DESTINATION ${KORRIN_INSTALL_PLUGINDIR})
  target_include_directories(${C_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${C_NAME} PUBLIC ControlSupport Qt6::Widgets PRIVATE ${C_LIBS})
endfunction()

# A test executable of one area, registered with CTest.
# Its main() creates a QGuiApplication, or a QApplication with UI; the
# executable lands in bin/, so plug-ins are found beside it as the program
# finds them.
#   korrin_add_test(NAME <area> [UI] SOURCES ... [LIBS ...] [DEPENDS plugin ...])
function(korrin_add_test)
  cmake_parse_arguments(T "UI" "NAME" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  korrin_warnings(${T_NAME})
  if(T_UI)
    set(main korrin_testmain_ui)
  else()
    set(main korrin_testmain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ${main} GTest::gtest GTest::gmock)
  # Eight files a unit: the headers they share are parsed once, while a
  # change to one test file still recompiles only a few.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ${KORRIN_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
  # A test fixture in an anonymous namespace is right in a test file; GCC
  # warns about it only because the unit includes the file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    KORRIN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KORRIN_TEST_PLUGIN_DIR="${KORRIN_PLUGIN_DIR}")
  if(T_DEPENDS)
    add_dependencies(${T_NAME} ${T_DEPENDS})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 600)
endfunction()

# Lets the test executable <test> compile code the way <target> is compiled
# (the tests that check generated code compiles, syntax only): it gets the
# compiler's path as KORRIN_CXX_COMPILER and, as KORRIN_CODE_FLAGS, a file
# holding <target>'s language standard, definitions and include folders, one
# flag a line.
#   korrin_test_compiles_like(<test> <target>)
function(korrin_test_compiles_like test target)
  set(flags "${CMAKE_CURRENT_BINARY_DIR}/${test}_${target}_flags.txt")
  set(defs "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  # The compiler's own folders are left out, as on the build's compile
  # lines: given again with -I they would change the order its headers
  # include each other in.
  set(dirs "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  if(CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    set(implicit "")
    foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
      string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" dir "${dir}")
      list(APPEND implicit "${dir}")
    endforeach()
    list(JOIN implicit "|" implicit)
    set(dirs "$<FILTER:${dirs},EXCLUDE,^(${implicit})$>")
  endif()
  file(GENERATE OUTPUT "${flags}" CONTENT
    "-std=c++${CMAKE_CXX_STANDARD}\n$<$<BOOL:${defs}>:-D$<JOIN:${defs},\n-D>\n>$<$<BOOL:${dirs}>:-I$<JOIN:${dirs},\n-I>\n>")
  target_compile_definitions(${test} PRIVATE
    KORRIN_CXX_COMPILER="${CMAKE_CXX_COMPILER}"
    KORRIN_CODE_FLAGS="${flags}")
endfunction()
