target_sources(pluvexa_data PRIVATE FormulaDatabase.h FormulaDatabase.cpp DatabaseSession.h DatabaseSession.cpp
  CustomFormulaFile.h CustomFormulaFile.cpp Navigation.h Navigation.cpp)
