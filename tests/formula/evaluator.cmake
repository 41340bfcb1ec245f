pluvexa_gtest(test_formula_evaluator
  SOURCES evaluator_test.cpp evaluator_badinput_test.cpp
  LIBS pluvexa_formula)
