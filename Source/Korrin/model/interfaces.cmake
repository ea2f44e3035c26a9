# Chart element interfaces and their code values.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ElementKinds.h
  ${CMAKE_CURRENT_LIST_DIR}/ILSCElement.h
  ${CMAKE_CURRENT_LIST_DIR}/IgrpElem.h
  ${CMAKE_CURRENT_LIST_DIR}/IContentOwner.h
  ${CMAKE_CURRENT_LIST_DIR}/ISymbolic.h
  ${CMAKE_CURRENT_LIST_DIR}/IBreakPoint.h
  ${CMAKE_CURRENT_LIST_DIR}/IForbidden.h
  ${CMAKE_CURRENT_LIST_DIR}/IThermal.h)
