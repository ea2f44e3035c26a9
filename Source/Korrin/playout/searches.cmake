# Play-out searches: the next-cut search, loop iterations and forbidden
# elements.
target_sources(korrin_core PRIVATE
  utlCutHandler.h utlCutHandler.cpp
  utlLoopExecHandler.h utlLoopExecHandler.cpp)
target_sources(korrin_core PRIVATE
  utlForbiddenHandler.h utlForbiddenHandler.cpp)
