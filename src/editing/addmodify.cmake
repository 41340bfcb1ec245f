target_sources(pluvexa_editing_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AttachmentChooser.h
  ${CMAKE_CURRENT_LIST_DIR}/UnitAddModifyFormula.h ${CMAKE_CURRENT_LIST_DIR}/UnitAddModifyFormula.cpp)
target_sources(pluvexa_editing_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UserFormulaWindow.h ${CMAKE_CURRENT_LIST_DIR}/UserFormulaWindow.cpp)
