# The binding of plug-ins: function terms, function libraries and their
# components, the routing of object operations and the GUI-application
# manager.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FunctionValue.h
  ${CMAKE_CURRENT_LIST_DIR}/repFunctionInfo.h ${CMAKE_CURRENT_LIST_DIR}/repFunctionInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repFuncLibBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utlAppMgrUtils.h ${CMAKE_CURRENT_LIST_DIR}/utlAppMgrUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mgrGuiMgr.h ${CMAKE_CURRENT_LIST_DIR}/mgrGuiMgr.cpp)
