target_sources(pluvexa_data PRIVATE TFormulaObject.h TInputData.h FormulaType.h FormulaType.cpp AppState.h FormulaQueries.h)
target_compile_definitions(pluvexa_data PUBLIC SQLITE_HAS_CODEC)
