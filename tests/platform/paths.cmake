pluvexa_gtest(platform_paths_test
  SOURCES paths_test.cpp profilefile_test.cpp
  LIBS pluvexa_platform)
