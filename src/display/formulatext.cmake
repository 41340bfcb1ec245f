target_sources(pluvexa_display PRIVATE FormulaText.h FormulaText.cpp)
