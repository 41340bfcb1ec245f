if(NOT TARGET PkgConfig::CPPHTTPLIB)
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
pluvexa_gtest(update_logic_test
  SOURCES update_logic_test.cpp ZipTestTools.cpp
  LIBS pluvexa_update PkgConfig::LIBZIP)
