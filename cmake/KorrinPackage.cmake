# What a panel or function library needs to build outside Korrin's tree,
# installed with the program (component Development, part of a plain
# `cmake --install`): the contract headers and libraries, the panel support
# library with its headers, and the CMake package Korrin
# (lib/cmake/Korrin) that imports them and defines korrin_add_plugin.
include(CMakePackageConfigHelpers)

set(Korrin_QT_MIN 6.2)
set(korrin_package_dir ${KORRIN_INSTALL_LIBDIR}/cmake/Korrin)

install(EXPORT KorrinTargets
  NAMESPACE Korrin::
  DESTINATION ${korrin_package_dir}
  COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KorrinConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/KorrinConfig.cmake
  INSTALL_DESTINATION ${korrin_package_dir}
  PATH_VARS KORRIN_INSTALL_INCLUDEDIR KORRIN_INSTALL_LIBDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/KorrinConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
    ${CMAKE_BINARY_DIR}/package/KorrinConfig.cmake
    ${CMAKE_BINARY_DIR}/package/KorrinConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/KorrinPlugin.cmake
    ${CMAKE_CURRENT_LIST_DIR}/KorrinPluginFiles.cmake
  DESTINATION ${korrin_package_dir}
  COMPONENT Development)
