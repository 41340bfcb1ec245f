pluvexa_gtest(help_logic_test SOURCES ManualFileTest.cpp LIBS pluvexa_help)
pluvexa_qtest(help_windows_test SOURCES HelpWindowsTest.cpp LIBS pluvexa_help_ui)
pluvexa_gtest(help_build_tools_test SOURCES BuildToolsTest.cpp LIBS Qt6::Gui)
add_dependencies(help_build_tools_test pluvexa-pictures pluvexa-manual)
target_compile_definitions(help_build_tools_test PRIVATE
  PLUVEXA_PICTURES_TOOL="$<TARGET_FILE:pluvexa-pictures>"
  PLUVEXA_MANUAL_TOOL="$<TARGET_FILE:pluvexa-manual>")
pluvexa_qtest(help_main_window_test
  SOURCES MainWindowHelpTest.cpp ../app/WindowFixture.h ../app/WindowFixture.cpp
  LIBS pluvexa_ui)
