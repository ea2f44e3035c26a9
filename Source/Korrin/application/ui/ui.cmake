# The model editors: type, object, property, method and function-library
# dialogs, the type box, the tree editor and the jump-start window.
#
# korrin_appmodel_ui: what the composer tools' dialogs share with the
# program's: running and laying out dialogs, the type box, the type dialog
# with its tree editor. The rest is korrin_ui's, with ProgramModel, the
# program's model as its editors reach it.
add_library(korrin_appmodel_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DialogRunner.h ${CMAKE_CURRENT_LIST_DIR}/DialogRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogLayout.h ${CMAKE_CURRENT_LIST_DIR}/DialogLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ctlTypeCombo.h ${CMAKE_CURRENT_LIST_DIR}/ctlTypeCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ctlHType.h ${CMAKE_CURRENT_LIST_DIR}/ctlHType.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlgType.h ${CMAKE_CURRENT_LIST_DIR}/dlgType.cpp)
korrin_warnings(korrin_appmodel_ui)
target_link_libraries(korrin_appmodel_ui PUBLIC korrin_appmodel korrin_platform_ui Qt6::Widgets)
target_link_libraries(korrin_ui PUBLIC korrin_appmodel_ui)
target_sources(korrin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgramModel.h ${CMAKE_CURRENT_LIST_DIR}/ProgramModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlgProperty.h ${CMAKE_CURRENT_LIST_DIR}/dlgProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlgMethod.h ${CMAKE_CURRENT_LIST_DIR}/dlgMethod.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlgAppObject.h ${CMAKE_CURRENT_LIST_DIR}/dlgAppObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlgImpFunc.h ${CMAKE_CURRENT_LIST_DIR}/dlgImpFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmConfiguration.h ${CMAKE_CURRENT_LIST_DIR}/frmConfiguration.cpp)
