# The chart and its elements.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LSCSlotList.h
  ${CMAKE_CURRENT_LIST_DIR}/ChartHooks.h ${CMAKE_CURRENT_LIST_DIR}/ChartHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repLSC.h ${CMAKE_CURRENT_LIST_DIR}/repLSC.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsCursor.h ${CMAKE_CURRENT_LIST_DIR}/clsCursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsForbiddenHeader.h ${CMAKE_CURRENT_LIST_DIR}/clsForbiddenHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repNote.h ${CMAKE_CURRENT_LIST_DIR}/repNote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repInstance.h ${CMAKE_CURRENT_LIST_DIR}/repInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repInstLocation.h ${CMAKE_CURRENT_LIST_DIR}/repInstLocation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repSubLSC.h ${CMAKE_CURRENT_LIST_DIR}/repSubLSC.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repSubChartEnd.h ${CMAKE_CURRENT_LIST_DIR}/repSubChartEnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repMessage.h ${CMAKE_CURRENT_LIST_DIR}/repMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repMethodInfo.h ${CMAKE_CURRENT_LIST_DIR}/repMethodInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repVariable.h ${CMAKE_CURRENT_LIST_DIR}/repVariable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repSymbolTable.h ${CMAKE_CURRENT_LIST_DIR}/repSymbolTable.cpp)
