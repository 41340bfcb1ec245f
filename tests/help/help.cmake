pluvexa_gtest(help_logic_test SOURCES ManualFileTest.cpp LIBS pluvexa_help)
pluvexa_qtest(help_windows_test SOURCES HelpWindowsTest.cpp LIBS pluvexa_help_ui)
