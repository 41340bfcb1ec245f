target_sources(pluvexa_display_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PictureFileChooser.h ${CMAKE_CURRENT_LIST_DIR}/PictureFileChooser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureExport.h ${CMAKE_CURRENT_LIST_DIR}/PictureExport.cpp)
