pluvexa_qtest(test_addmodifydialog
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AddModifyDialogTest.cpp
  LIBS pluvexa_editing_ui)
