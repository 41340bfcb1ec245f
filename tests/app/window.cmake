pluvexa_qtest(test_app_window
  SOURCES window_test.cpp WindowFixture.h WindowFixture.cpp
  LIBS pluvexa_ui)
