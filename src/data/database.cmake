target_sources(pluvexa_data PRIVATE DatabaseCipher.h FormulaDatabase.h FormulaDatabase.cpp DatabaseSession.h DatabaseSession.cpp
  CustomFormulaFile.h CustomFormulaFile.cpp Navigation.h Navigation.cpp)
