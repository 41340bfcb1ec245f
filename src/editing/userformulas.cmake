target_sources(pluvexa_editing PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FormulaEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/UserFormulaLines.h ${CMAKE_CURRENT_LIST_DIR}/UserFormulaLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserFormulaHost.h
  ${CMAKE_CURRENT_LIST_DIR}/UserFormulaCommands.h ${CMAKE_CURRENT_LIST_DIR}/UserFormulaCommands.cpp)
