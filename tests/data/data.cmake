pluvexa_gtest(data_database_test
  SOURCES database_test.cpp customfile_test.cpp navigation_test.cpp
  LIBS pluvexa_data)
