# The external-event link: framing of received bytes and the TCP connection
# (korrin_core, which links Qt Network for it).
target_link_libraries(korrin_core PUBLIC Qt6::Network)
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ExternalEventReader.h ${CMAKE_CURRENT_LIST_DIR}/ExternalEventReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsExternalLink.h ${CMAKE_CURRENT_LIST_DIR}/clsExternalLink.cpp)
