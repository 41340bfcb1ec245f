pluvexa_gtest(help_logic_test SOURCES ManualFileTest.cpp LIBS pluvexa_help)
