if(NOT TARGET PkgConfig::CPPHTTPLIB)
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
pluvexa_gtest(share_test
  SOURCES share_test.cpp ${CMAKE_SOURCE_DIR}/tests/update/ZipTestTools.cpp
  LIBS pluvexa_editing PkgConfig::LIBZIP PkgConfig::CPPHTTPLIB)
