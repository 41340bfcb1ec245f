pluvexa_qtest(test_picture_export
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_export_test.cpp
  LIBS pluvexa_display_ui)
