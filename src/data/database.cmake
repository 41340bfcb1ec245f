target_sources(pluvexa_data PRIVATE FormulaDatabase.h DatabaseSession.h CustomFormulaFile.h Navigation.h)
