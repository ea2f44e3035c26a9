# Traced charts: the monitor that follows them while play-out runs.
target_sources(korrin_core PRIVATE
  utlLSCMonitorHandler.h utlLSCMonitorHandler.cpp)
