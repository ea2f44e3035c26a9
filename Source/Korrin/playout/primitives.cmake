# Play-out primitives: chart variable utilities, cuts,
# variable bindings and the User Call question.
target_sources(korrin_core PRIVATE
  utlLSCHandler.h utlLSCHandler.cpp
  clsVarConnection.h clsVarConnection.cpp
  clsVarBindings.h clsVarBindings.cpp
  clsLSCCut.h clsLSCCutInline.h clsLSCCut.cpp)
target_sources(korrin_core PRIVATE
  clsUserCallQuestion.h clsUserCallQuestion.cpp)
target_sources(korrin_ui PRIVATE
  ui/dlgChartTraceQuestion.h ui/dlgChartTraceQuestion.cpp
  ui/PlayoutPrimitivesUi.h ui/PlayoutPrimitivesUi.cpp)
