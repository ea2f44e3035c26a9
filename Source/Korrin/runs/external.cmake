# The external-event link: framing and decoding of received events, the TCP
# connection, the manager and the window's logic (korrin_core, which links
# Qt Network for it), and the External Event Manager window (korrin_ui).
target_link_libraries(korrin_core PUBLIC Qt6::Network)
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ExternalEventReader.h ${CMAKE_CURRENT_LIST_DIR}/ExternalEventReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsExternalLink.h ${CMAKE_CURRENT_LIST_DIR}/clsExternalLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsExternalSession.h ${CMAKE_CURRENT_LIST_DIR}/clsExternalSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mgrExternalEventMgr.h ${CMAKE_CURRENT_LIST_DIR}/mgrExternalEventMgr.cpp)
target_sources(korrin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ui/frmExternalManager.h ${CMAKE_CURRENT_LIST_DIR}/ui/frmExternalManager.cpp)
