# The partial-order graph of a chart and the time-constraint analysis.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clsPartOrderGraphNode.h ${CMAKE_CURRENT_LIST_DIR}/clsPartOrderGraphNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsPartOrderGraph.h ${CMAKE_CURRENT_LIST_DIR}/clsPartOrderGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeConstraintHandler.h ${CMAKE_CURRENT_LIST_DIR}/TimeConstraintHandler.cpp)
