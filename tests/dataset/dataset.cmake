# Checks of the shipped formula database (the embedded :/STORM) through the program's own code.
pluvexa_gtest(pluvexa_dataset_test
  SOURCES ShippedDatabaseTest.cpp
  LIBS pluvexa_calc pluvexa_storm_resource)
target_compile_definitions(pluvexa_dataset_test PRIVATE
  PLUVEXA_PRINTED_VALUES="${CMAKE_CURRENT_SOURCE_DIR}/printed_values.tsv"
  PLUVEXA_INDEPENDENT_VALUES="${CMAKE_CURRENT_SOURCE_DIR}/independent_values.tsv")
