# Configurations (jump starts, snapshots, condition configurations), their
# handler and the specification's list of jump starts, and the
# application-extension file.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/repConfigProperty.h ${CMAKE_CURRENT_LIST_DIR}/repConfigProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repConfigObject.h ${CMAKE_CURRENT_LIST_DIR}/repConfigObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repConfiguration.h ${CMAKE_CURRENT_LIST_DIR}/repConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repInitConfigurations.h ${CMAKE_CURRENT_LIST_DIR}/repInitConfigurations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IConfigTip.h
  ${CMAKE_CURRENT_LIST_DIR}/IJumpStartWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/utlConfigHandler.h ${CMAKE_CURRENT_LIST_DIR}/utlConfigHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utlExtensionHandler.h ${CMAKE_CURRENT_LIST_DIR}/utlExtensionHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utlExtensionHandlerParts.h ${CMAKE_CURRENT_LIST_DIR}/utlExtensionHandlerRead.cpp)
