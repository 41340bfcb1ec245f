pluvexa_qtest(test_userformula_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UserFormulaWindowTest.cpp
  LIBS pluvexa_ui)
