# The chart and its elements.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LSCSlotList.h ${CMAKE_CURRENT_LIST_DIR}/ElementCasts.h ${CMAKE_CURRENT_LIST_DIR}/WeakLink.h ${CMAKE_CURRENT_LIST_DIR}/ChartLink.h
  ${CMAKE_CURRENT_LIST_DIR}/ElementRemovals.h
  ${CMAKE_CURRENT_LIST_DIR}/OperationHolds.h ${CMAKE_CURRENT_LIST_DIR}/OperationHolds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordMemory.h ${CMAKE_CURRENT_LIST_DIR}/RecordMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CopyMemory.h ${CMAKE_CURRENT_LIST_DIR}/CopyMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartHooks.h ${CMAKE_CURRENT_LIST_DIR}/ChartHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repLSC.h ${CMAKE_CURRENT_LIST_DIR}/repLSC.cpp ${CMAKE_CURRENT_LIST_DIR}/repLSCLookups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repLSCPlaces.cpp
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
  ${CMAKE_CURRENT_LIST_DIR}/repSymbolTable.h ${CMAKE_CURRENT_LIST_DIR}/repSymbolTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repSymbolTableEntries.cpp ${CMAKE_CURRENT_LIST_DIR}/repSymbolTableDelete.cpp)
# Assignments, abstract instances and default assumptions.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/repAbsInstance.h ${CMAKE_CURRENT_LIST_DIR}/repAbsInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repAssignment.h ${CMAKE_CURRENT_LIST_DIR}/repAssignment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repAssumption.h ${CMAKE_CURRENT_LIST_DIR}/repAssumption.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsAssumptionList.h ${CMAKE_CURRENT_LIST_DIR}/clsAssumptionList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsLSCAssumption.h ${CMAKE_CURRENT_LIST_DIR}/clsLSCAssumption.cpp)
# Conditions, their expressions and sections, time constraints, and the
# evaluation of conditions against the current state.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/repCondSection.h ${CMAKE_CURRENT_LIST_DIR}/repCondSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repCondExpression.h ${CMAKE_CURRENT_LIST_DIR}/repCondExpression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repCondition.h ${CMAKE_CURRENT_LIST_DIR}/repCondition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsTimeConstraint.h ${CMAKE_CURRENT_LIST_DIR}/clsTimeConstraint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utlConditionHandler.h ${CMAKE_CURRENT_LIST_DIR}/utlConditionHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberTexts.h)
# Reading, writing, copying and deleting of charts.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChartXml.h ${CMAKE_CURRENT_LIST_DIR}/ChartXml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConstructRefs.h
  ${CMAKE_CURRENT_LIST_DIR}/repLSCFile.cpp ${CMAKE_CURRENT_LIST_DIR}/repLSCDelete.cpp)
# The specification's use cases, scenario records, its file and merging a
# second specification.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/repUseCase.h ${CMAKE_CURRENT_LIST_DIR}/repUseCase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repScenarioRec.h ${CMAKE_CURRENT_LIST_DIR}/repScenarioRec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repSpecificationFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utlAddSpecHandler.h ${CMAKE_CURRENT_LIST_DIR}/utlAddSpecHandler.cpp)
# The spare copies of charts: compiled on their own, so the unity batches of
# the sources above stay as they are.
set(chart_spares_sources
  ${CMAKE_CURRENT_LIST_DIR}/ChartSpares.cpp ${CMAKE_CURRENT_LIST_DIR}/ChartSparesHolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartSparesReset.cpp)
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChartSpares.h ${CMAKE_CURRENT_LIST_DIR}/ChartSparesEntry.h ${chart_spares_sources})
set_source_files_properties(${chart_spares_sources} TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The check of a specification read: compiled on its own too.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpecificationCheck.h ${CMAKE_CURRENT_LIST_DIR}/SpecificationCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpecificationCheckParts.h ${CMAKE_CURRENT_LIST_DIR}/SpecificationCheckRepairs.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/SpecificationCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/SpecificationCheckRepairs.cpp TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Compiled alone so that the unity batches of the other sources stay as they were.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/repLSCPlaces.cpp TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# How a chart's file holds the constructs play-in is still recording:
# compiled on its own too.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OpenConstructsXml.h ${CMAKE_CURRENT_LIST_DIR}/OpenConstructsXml.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/OpenConstructsXml.cpp TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# What the specification names of the application and what may leave it
# now: compiled on its own too.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpecificationUses.h ${CMAKE_CURRENT_LIST_DIR}/SpecificationUses.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/SpecificationUses.cpp TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The one index of what names an application item: compiled on its own
# too.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ItemIndex.h ${CMAKE_CURRENT_LIST_DIR}/ItemIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemIndexElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemNames.h ${CMAKE_CURRENT_LIST_DIR}/ItemNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceDigest.h ${CMAKE_CURRENT_LIST_DIR}/ReferenceDigest.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ItemIndex.cpp ${CMAKE_CURRENT_LIST_DIR}/ItemIndexElements.cpp ${CMAKE_CURRENT_LIST_DIR}/ItemNames.cpp ${CMAKE_CURRENT_LIST_DIR}/ReferenceDigest.cpp TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Paste LSC, a chart read into the work as the loader reads one: compiled
# on its own too.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChartPaste.h ${CMAKE_CURRENT_LIST_DIR}/ChartPaste.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ChartPaste.cpp TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The calls of library functions the specification holds, checked when a
# library loads: compiled on its own too.
target_sources(korrin_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FunctionCalls.h ${CMAKE_CURRENT_LIST_DIR}/FunctionCalls.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FunctionCalls.cpp TARGET_DIRECTORY korrin_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
