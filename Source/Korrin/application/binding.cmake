# The binding of plug-ins: function terms, function libraries and their
# components, the routing of object operations, the GUI-application
# manager, the router of panel input and the model clock.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FunctionValue.h
  ${CMAKE_CURRENT_LIST_DIR}/ItemMeanings.h ${CMAKE_CURRENT_LIST_DIR}/ItemMeanings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repFunctionInfo.h ${CMAKE_CURRENT_LIST_DIR}/repFunctionInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repFuncLibBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utlAppMgrUtils.h ${CMAKE_CURRENT_LIST_DIR}/utlAppMgrUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectMapHooks.h ${CMAKE_CURRENT_LIST_DIR}/ObjectMapHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mgrGuiMgr.h ${CMAKE_CURRENT_LIST_DIR}/mgrGuiMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelInputRouter.h ${CMAKE_CURRENT_LIST_DIR}/PanelInputRouter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IClockDisplay.h
  ${CMAKE_CURRENT_LIST_DIR}/mgrClockMgr.h ${CMAKE_CURRENT_LIST_DIR}/mgrClockMgr.cpp)
