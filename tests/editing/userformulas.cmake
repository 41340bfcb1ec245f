pluvexa_gtest(test_userformulas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UserFormulaLinesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UserFormulaCommandsTest.cpp
  LIBS pluvexa_editing)
