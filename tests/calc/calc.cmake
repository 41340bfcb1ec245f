pluvexa_gtest(pluvexa_calc_test
  SOURCES CalcFakes.h report_test.cpp conditions_test.cpp tablelookup_test.cpp interpolation_test.cpp
          recalculation_test.cpp
  LIBS pluvexa_calc)
# Whole calculations on an encrypted database built from tests/fixtures/calc.
pluvexa_gtest(pluvexa_calc_database_test
  SOURCES CalcFakes.h calc_database_test.cpp
  LIBS pluvexa_calc pluvexa_data)
