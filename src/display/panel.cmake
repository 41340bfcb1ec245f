target_sources(pluvexa_display_ui PRIVATE FormulaPanel.h FormulaPanel.cpp)
