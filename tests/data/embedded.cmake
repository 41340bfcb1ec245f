pluvexa_gtest(data_embedded_test
  SOURCES embedded_test.cpp
  LIBS pluvexa_data pluvexa_storm_resource)
