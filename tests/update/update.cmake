if(NOT TARGET PkgConfig::CPPHTTPLIB)
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
pluvexa_gtest(update_logic_test
  SOURCES update_logic_test.cpp ZipTestTools.cpp
  LIBS pluvexa_update PkgConfig::LIBZIP)
pluvexa_qtest(update_dialog_test
  SOURCES update_dialog_test.cpp ZipTestTools.cpp
  LIBS pluvexa_update_ui PkgConfig::LIBZIP PkgConfig::CPPHTTPLIB)
