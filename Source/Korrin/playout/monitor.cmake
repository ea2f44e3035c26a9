# Traced charts: the monitor that follows them while play-out runs, and the
# execution configuration dialog that chooses them.
target_sources(korrin_core PRIVATE
  utlLSCMonitorHandler.h utlLSCMonitorHandler.cpp)
target_sources(korrin_ui PRIVATE
  ui/dlgExecutionConfig.h ui/dlgExecutionConfig.cpp)
