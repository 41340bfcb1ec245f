pluvexa_gtest(app_termination_test SOURCES termination_test.cpp LIBS Qt6::Core)
target_compile_definitions(app_termination_test PRIVATE PLUVEXA_PROGRAM="$<TARGET_FILE:pluvexa>")
add_dependencies(app_termination_test pluvexa)
