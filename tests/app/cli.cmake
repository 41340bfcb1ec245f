pluvexa_qtest(test_app_cli
  SOURCES cli_test.cpp WindowFixture.h WindowFixture.cpp
  LIBS pluvexa_ui)
add_dependencies(test_app_cli pluvexa-calc)
target_compile_definitions(test_app_cli PRIVATE PLUVEXA_CALC="$<TARGET_FILE:pluvexa-calc>")
add_dependencies(test_app_cli pluvexa)
target_compile_definitions(test_app_cli PRIVATE PLUVEXA_MAIN="$<TARGET_FILE:pluvexa>")
